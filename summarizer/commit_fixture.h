// The run the commit tests stop and rerun: summaries from an earlier night
// and logs of every kind for tonight, in two directories, with a run that
// counts its file operations and can be stopped at any of them (a kill or a
// power cut) or meet a full disk at any write.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_files.h"
#include "summarizer/test_support.h"
#include "tests/support/run_stop.h"

namespace summarizer::testing {

inline formats::log_block_builder block(const std::string& program, std::uint8_t score) {
    return scored_block(program, score);
}

inline std::vector<std::uint8_t> log_bytes(const std::vector<formats::log_block_builder>& blocks) {
    std::vector<std::uint8_t> bytes;
    for (const auto& b : blocks) b.append_to(&bytes);
    return bytes;
}

// Which operations of a run a test lets happen: it counts them, and may stop
// the process at one or make one write meet a full disk.
inline int changes = 0, writes = 0, end_at = 0, full_at = 0;
inline tovtest::run_stop stop_kind = tovtest::run_stop::kill;
inline int watch(platform::file_op op, const std::string&) {
    ++changes;
    if (changes == end_at) tovtest::stop_here(stop_kind, 7);
    if (op == platform::file_op::write && ++writes == full_at) return platform::fault_disk_full;
    return 0;
}

struct watched {
    watched(int end, int full, tovtest::run_stop stop = tovtest::run_stop::kill) {
        changes = writes = 0;
        end_at = end;
        full_at = full;
        stop_kind = stop;
        platform::set_fault_hook(watch);
    }
    ~watched() { platform::set_fault_hook(nullptr); }
};

using tovtest::sample;

// Folded whole, into a summary that is new, damaged (with a kept log from
// before), and naming a program DOS refuses (its block stays in the log).
struct commit_test : ::testing::Test {
    scratch s;
    scratch saved;
    std::string logs = s.dir("logs"), sums = s.dir("sums");
    tree_files before, clean;

    void SetUp() override {
        const std::string earlier = s.dir("earlier");
        write_log(earlier, "ADAMS", {block("MATH", 40), block("READ", 45)});
        write_log(earlier, "DAVIS", {block("MATH", 10)});
        run(earlier);
        fs::remove_all(s.root / "earlier");
        write_log(logs, "ADAMS", {block("MATH", 50), block("READ", 60)});
        write_log(logs, "BAKER", {block("MATH", 70)});
        write_log(logs, "COLE", {block("READ", 80), block("MATH", 90)});
        write_log(logs, "EVANS", {block("MATH", 20), block("GEO", 30)});
        std::vector<std::uint8_t> fox = log_bytes({block("MATH", 55)});
        fox.insert(fox.end(), {9, 0, 1, 2, 3});  // a header cut short
        write_file(logs + "FOX_____.__@", fox);
        write_file(logs + "FOX_____.__!", {1, 2, 3});
        write_log(logs, "GRAY", {block("MATH", 65), block("CON", 75)});
        before = files_under(s.root);
        copy_directories(s.root, saved.root);
        EXPECT_EQ(run(), 0);
        clean = files_under(s.root);
        restore();
    }
    int run(const std::string& log_dir) {
        fast_store store(sums);
        return summarize_logs(log_dir, sums, store);
    }
    int run() { return run(logs); }
    // How many file operations (and writes among them) a run makes from the
    // files as they are now; the run is done on them.
    std::pair<int, int> count_operations() {
        watched w(0, 0);
        run();
        return {changes, writes};
    }
    // A run that the kill (or power cut) at its k-th file operation ends; a
    // power cut past its last operation comes as it ends.
    void run_stopped_at(int k, tovtest::run_stop stop = tovtest::run_stop::kill,
                        const platform::skipped_flush& skip = {}) {
        EXPECT_EXIT(
            {
                tovtest::prepare_stop(stop, skip);
                watched w(k, 0, stop);
                run();
                if (stop != tovtest::run_stop::kill) tovtest::stop_here(stop, 7);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(7), "")
            << k << " " << tovtest::stop_name(stop);
    }
    void run_killed_at(int k) { run_stopped_at(k); }
    // The files of the clean run followed by a run over one more block in
    // BAKER's log: what a block appended while the run works must give.
    tree_files clean_then_appended(const std::vector<std::uint8_t>& appended) {
        EXPECT_EQ(run(), 0);
        write_file(logs + "BAKER___.__@", appended);
        EXPECT_EQ(run(), 0);
        const tree_files reference = files_under(s.root);
        restore();
        return reference;
    }
    // The two directories under one root copied over those under another.
    static void copy_directories(const fs::path& from, const fs::path& to) {
        for (const char* d : {"logs", "sums"}) {
            fs::remove_all(to / d);
            fs::copy(from / d, to / d, fs::copy_options::recursive);
        }
    }
    void restore() { copy_directories(saved.root, s.root); }
};

}  // namespace summarizer::testing
