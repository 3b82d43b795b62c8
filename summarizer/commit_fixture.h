// The run the commit tests stop and rerun: summaries from an earlier night
// and logs of every kind for tonight, in two directories, with a run that
// can be stopped at any of its file operations (a kill or a power cut) or
// meet a full disk at any write.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "summarizer/kill_test_support.h"
#include "summarizer/test_support.h"

namespace summarizer::testing {

inline formats::log_block_builder block(const std::string& program, std::uint8_t score) {
    return scored_block(program, score);
}

// Summaries from an earlier night, logs of every kind for tonight: folded
// whole, into a summary that is new, damaged (with a kept log from before),
// and naming a program DOS refuses (its block stays in the log).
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
        write_logs_of_every_kind(logs);
        write_file(logs + "FOX_____.__!", {1, 2, 3});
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
        return testing::count_operations([&] { run(); });
    }
    // A run that the kill (or power cut) at its k-th file operation ends.
    void run_stopped_at(int k, tovtest::run_stop stop = tovtest::run_stop::kill,
                        const platform::skipped_flush& skip = {}) {
        testing::run_stopped_at(k, [&] { run(); }, stop, skip);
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
