// Helpers of the summarizer's tests: a scratch directory per test, files in
// it, and runs of the summarizer with either summary store.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/log_builder.h"
#include "formats/summary_file.h"
#include "formats/user_id.h"
#include "summarizer/fast_store.h"
#include "summarizer/literal_store.h"
#include "summarizer/summarizer_run.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace summarizer::testing {

namespace fs = std::filesystem;

enum class store_kind { fast, literal };

inline const char* store_name(store_kind k) { return k == store_kind::fast ? "fast" : "literal"; }

// A scratch directory per test, with its path at hand as `root`.
struct scratch : tovtest::scratch_dir {
    scratch() : tovtest::scratch_dir("tovtally-test") {}
    const fs::path root{path()};
};
using tovtest::read_bytes;

// The summarizer's files are bytes: these take and give byte vectors only,
// so that a braced list of bytes picks them.
inline void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    tovtest::write_file(path, bytes);
}
inline std::vector<std::uint8_t> read_file(const std::string& path) { return tovtest::read_bytes(path); }

// A run block of a program from 9:00 to 9:20 with one scored activity.
inline formats::log_block_builder scored_block(const std::string& program, std::uint8_t score) {
    formats::activity_record r = formats::blank_activity(1, 1, 1, 0);
    r.score = score;
    return formats::log_block_builder(program, 9, 0, 9, 20).activity(r);
}

// The bytes of a log of these blocks.
inline std::vector<std::uint8_t> log_bytes(const std::vector<formats::log_block_builder>& blocks) {
    std::vector<std::uint8_t> bytes;
    for (const auto& b : blocks) b.append_to(&bytes);
    return bytes;
}

inline void write_log(const std::string& dir, const std::string& student,
                      const std::vector<formats::log_block_builder>& blocks) {
    std::vector<std::uint8_t> bytes;
    for (const auto& b : blocks) b.append_to(&bytes);
    write_file(dir + formats::user_file_name(student, '@'), bytes);
}

// One night's logs of every kind: ADAMS, BAKER, COLE and EVANS fold whole
// into MATH, READ and GEO; FOX's ends in a header cut short; GRAY's second
// block is for a program DOS refuses as a file name (CON).
inline void write_logs_of_every_kind(const std::string& dir) {
    write_log(dir, "ADAMS", {scored_block("MATH", 50), scored_block("READ", 60)});
    write_log(dir, "BAKER", {scored_block("MATH", 70)});
    write_log(dir, "COLE", {scored_block("READ", 80), scored_block("MATH", 90)});
    write_log(dir, "EVANS", {scored_block("MATH", 20), scored_block("GEO", 30)});
    std::vector<std::uint8_t> fox = log_bytes({scored_block("MATH", 55)});
    fox.insert(fox.end(), {9, 0, 1, 2, 3});
    write_file(dir + "FOX_____.__@", fox);
    write_log(dir, "GRAY", {scored_block("MATH", 65), scored_block("CON", 75)});
}

// Every file under a directory (the semaphores left out) with its bytes, by
// path from the directory.
using tree_files = std::map<std::string, std::vector<std::uint8_t>>;
inline tree_files files_under(const fs::path& dir) {
    tree_files all;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).generic_string();
        if (e.is_regular_file() && name.rfind(".semaphores", 0) != 0) all[name] = read_bytes(e.path().string());
    }
    return all;
}

// The files in which two trees differ, with their sizes; empty when equal.
inline std::string differences(const tree_files& a, const tree_files& b) {
    std::string out;
    auto size_in = [](const tree_files& t, const std::string& n) {
        return t.count(n) ? std::to_string(t.at(n).size()) + " bytes" : std::string("missing");
    };
    for (const auto& [name, bytes] : a)
        if (!b.count(name) || b.at(name) != bytes) out += name + " (" + size_in(a, name) + " / " + size_in(b, name) + ") ";
    for (const auto& [name, bytes] : b)
        if (!a.count(name)) out += name + " (missing / " + size_in(b, name) + ") ";
    return out;
}

inline formats::summary_contents read_summary(const std::string& path) {
    const std::vector<std::uint8_t> bytes = read_bytes(path);
    formats::summary_contents c;
    formats::read_summary_records(bytes.data(), bytes.size(), 0, &c, nullptr, nullptr);
    return c;
}

// The fast store folds with `fold_threads` workers (0: as it reads).
inline void run_store(store_kind kind, const std::string& log_dir, const std::string& summary_dir,
                      int fold_threads = fold_worker_count()) {
    if (kind == store_kind::fast) {
        fast_store store(summary_dir, fold_threads);
        summarize_logs(log_dir, summary_dir, store);
    } else {
        literal_store store(summary_dir);
        summarize_logs(log_dir, summary_dir, store);
    }
}

inline formats::roster_id roster_id_of(const std::string& text) {
    formats::roster_id id;
    id.fill(' ');
    for (std::size_t i = 0; i < text.size() && i < id.size(); ++i) id[i] = static_cast<std::uint8_t>(text[i]);
    return id;
}

inline std::string name_of(const std::array<std::uint8_t, 140>& key, std::size_t offset) {
    std::string s(reinterpret_cast<const char*>(key.data() + offset), 68);
    return s.substr(0, s.find('\0'));
}

// A decoder of a file with a length and a check value refuses the bytes of a
// good file cut anywhere, and with any one byte changed.
template <class Decode>
void expect_every_cut_and_change_refused(const std::vector<std::uint8_t>& bytes, Decode decode) {
    for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(decode(bytes.data(), n)) << "cut to " << n;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::vector<std::uint8_t> changed = bytes;
        changed[i] ^= 0x20;
        EXPECT_FALSE(decode(changed.data(), changed.size())) << "byte " << i;
    }
}

// The built program, as a user or cron starts it (scripted: with the keys).
inline tovtest::run_result tovtally(const std::vector<std::string>& args, bool scripted = false,
                                    const std::string& keys = "", const std::string& cwd = "") {
    tovtest::run_options o;
    o.cwd = cwd;
    o.program = TOV_BIN_DIR "/tovtally";
    o.args = args;
    o.scripted = scripted;
    o.keys = keys;
    return tovtest::run_program(o);
}

}  // namespace summarizer::testing
