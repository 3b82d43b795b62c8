// A description change cut short at every change it makes to a file, by a
// kill or by a power cut (which also comes just after the program ends):
// each file is then its old or its new self, never missing or cut, and
// entering the new description again gives the files of one clean run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "classdesc/test_tree.h"
#include "platform/dos_files.h"
#include "tests/support/run_stop.h"

namespace classdesc::testing {
namespace {

// The program run in this (forked) process with the keys, stopped at the
// change `end` (0: never); a power cut past the last change comes as the
// program ends.
[[noreturn]] void run_here(const class_tree& t, const std::string& keys, int end,
                           tovtest::run_stop stop = tovtest::run_stop::kill) {
    tovtest::plan_stop(end, stop, tovtest::trace_to_file);
    run_in_this_process(t, keys, tovtest::count_and_stop, "", tovtest::stop_at_end);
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

struct stopped_change : ::testing::TestWithParam<tovtest::run_stop> {};

TEST_P(stopped_change, EveryFileIsOldOrNewAndTheChangeIsFinishedByEnteringItAgain) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    const tovtest::run_stop stop = GetParam();
    class_tree t;
    t.standard();
    tovtest::trace_file = (t.root / "trace").string();
    const std::string keys = change_to("Grade 5 Physics") + " Esc Esc";
    const auto before = t.files();

    EXPECT_EXIT(run_here(t, keys, 0), ::testing::ExitedWithCode(0), "");
    std::string trace = slurp(tovtest::trace_file);
    fs::remove(tovtest::trace_file);
    const int total = static_cast<int>(std::count(trace.begin(), trace.end(), '\n'));
    const auto after = t.files();
    ASSERT_NE(after, before);
    ASSERT_GT(total, 20);

    const int last = stop == tovtest::run_stop::kill ? total : total + 1;
    for (int k = 1; k <= last; ++k) {
        restore(t, before);
        EXPECT_EXIT(run_here(t, keys, k, stop), ::testing::ExitedWithCode(7), "") << k;
        fs::remove(tovtest::trace_file);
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
        // A power cut after the program has shown the change as made keeps
        // every file of it: nothing is left for the teacher to enter again.
        if (k == total + 1) {
            EXPECT_EQ(now, after) << "power cut after the change was made";
        }
        // The teacher enters the new description again.
        EXPECT_EXIT(run_here(t, keys, 0), ::testing::ExitedWithCode(0), "") << k;
        fs::remove(tovtest::trace_file);
        EXPECT_EQ(t.files(), after) << "change " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(tovcdesc_crash, stopped_change, ::testing::ValuesIn(tovtest::every_stop), tovtest::stop_test_name);

}  // namespace
}  // namespace classdesc::testing
