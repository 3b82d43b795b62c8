// A description change cut short at every change it makes to a file: each
// file is then its old or its new self, never missing or cut, and entering
// the new description again gives the files of one clean run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "classdesc/test_tree.h"
#include "platform/dos_files.h"

namespace classdesc::testing {
namespace {

// The change to a file at which the run ends (0: none), and a file that
// receives one line per change, so that the parent learns how many there
// were.
int end_at = 0;
int changes = 0;
std::string trace_path;

int inject(platform::file_op, const std::string& path) {
    ++changes;
    if (changes == end_at) std::_Exit(7);
    if (FILE* f = std::fopen(trace_path.c_str(), "a")) {
        std::fprintf(f, "%s\n", path.c_str());
        std::fclose(f);
    }
    return 0;
}

// The program run in this (forked) process with the keys, ended at the
// change `end` (0: never).
[[noreturn]] void run_here(const class_tree& t, const std::string& keys, int end) {
    changes = 0;
    end_at = end;
    run_in_this_process(t, keys, inject);
}

void restore(const class_tree& t, const std::map<std::string, std::string>& files) {
    fs::remove_all(t.server);
    fs::remove_all(t.root / "home");
    fs::create_directories(t.root / "home");
    for (const auto& [path, bytes] : files) put(t.root / path, bytes);
}

bool is_backup(const std::string& path) {
    return path.back() == '!' || path.ends_with(".BAK") || path.ends_with("classids.bak");
}

TEST(tovcdesc_crash, EveryFileIsOldOrNewAndTheChangeIsFinishedByEnteringItAgain) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    class_tree t;
    t.standard();
    trace_path = (t.root / "trace").string();
    const std::string keys = change_to("Grade 5 Physics") + " Esc Esc";
    const auto before = t.files();

    EXPECT_EXIT(run_here(t, keys, 0), ::testing::ExitedWithCode(0), "");
    std::string trace = slurp(trace_path);
    fs::remove(trace_path);
    const int total = static_cast<int>(std::count(trace.begin(), trace.end(), '\n'));
    const auto after = t.files();
    ASSERT_NE(after, before);
    ASSERT_GT(total, 20);

    for (int k = 1; k <= total; ++k) {
        restore(t, before);
        EXPECT_EXIT(run_here(t, keys, k), ::testing::ExitedWithCode(7), "") << k;
        fs::remove(trace_path);
        const auto now = t.files();
        for (const auto& [path, bytes] : now) {
            if (is_backup(path)) continue;
            const bool is_old = before.count(path) != 0 && before.at(path) == bytes;
            const bool is_new = after.count(path) != 0 && after.at(path) == bytes;
            EXPECT_TRUE(is_old || is_new) << "change " << k << ": " << path;
        }
        for (const auto& [path, bytes] : before) {
            EXPECT_TRUE(now.count(path) != 0) << "change " << k << ": " << path << " missing";
        }
        // The teacher enters the new description again.
        EXPECT_EXIT(run_here(t, keys, 0), ::testing::ExitedWithCode(0), "") << k;
        fs::remove(trace_path);
        EXPECT_EQ(t.files(), after) << "change " << k;
    }
}

}  // namespace
}  // namespace classdesc::testing
