// A power cut at any file operation of a run, or just after its end: only
// what was flushed stays (page cache model), and a rerun gives the files of
// one clean run, byte for byte, whether the disk had written back the
// unflushed bytes or not.
#include <gtest/gtest.h>

#include "formats/commit_record.h"
#include "summarizer/commit_fixture.h"

namespace summarizer::testing {
namespace {

using tovtest::power_cuts;
using tovtest::run_stop;
using tovtest::stop_name;

// Every summary the cut left is its old or its new self.
std::string summaries_not_old_or_new(const tree_files& now, const tree_files& before, const tree_files& clean) {
    std::string out;
    for (const char* n : {"sums/MATH.SUM", "sums/READ.SUM", "sums/GEO.SUM"}) {
        const bool old = now.count(n) == before.count(n) && (now.count(n) == 0 || now.at(n) == before.at(n));
        const bool fresh = now.count(n) == 1 && now.at(n) == clean.at(n);
        if (!old && !fresh) out += std::string(n) + " ";
    }
    return out;
}

TEST_F(commit_test, PowerCutAtAnyFileOperationAndRerunGiveTheCleanRun) {
    const int total = count_operations().first;
    ASSERT_GT(total, 10);
    for (const run_stop cut : power_cuts) {
        for (int k : sample(total + 1)) {
            restore();
            run_stopped_at(k, cut);
            EXPECT_EQ(summaries_not_old_or_new(files_under(s.root), before, clean), "")
                << "operation " << k << ", " << stop_name(cut);
            EXPECT_EQ(run(), 0) << k;
            EXPECT_EQ(differences(files_under(s.root), clean), "") << "operation " << k << ", " << stop_name(cut);
        }
    }
}

// A cut that leaves the commit record, then a cut while the next run
// finishes that commit: the run after gives the clean run's files.
TEST_F(commit_test, PowerCutWhileFinishingACommitAndRerun) {
    const int total = count_operations().first;
    scratch stopped;
    int tried = 0;
    for (const run_stop cut : power_cuts) {
        for (int k : sample(total + 1, 20)) {
            restore();
            run_stopped_at(k, cut);
            if (!fs::exists(sums + formats::commit_record_name)) continue;
            fs::remove_all(stopped.root);
            fs::create_directories(stopped.root);
            for (const char* d : {"logs", "sums"}) fs::copy(s.root / d, stopped.root / d, fs::copy_options::recursive);
            auto back_to_stopped = [&] {
                for (const char* d : {"logs", "sums"}) {
                    fs::remove_all(s.root / d);
                    fs::copy(stopped.root / d, s.root / d, fs::copy_options::recursive);
                }
            };
            const int finishing = count_operations().first;
            for (int j : sample(finishing + 1, 6)) {
                back_to_stopped();
                run_stopped_at(j, cut);
                EXPECT_EQ(run(), 0);
                EXPECT_EQ(differences(files_under(s.root), clean), "")
                    << "operation " << k << ", then " << j << " of the next run, " << stop_name(cut);
                ++tried;
            }
        }
    }
    EXPECT_GT(tried, 10);
}

// What the flushes guard: without the flush of the temporary summaries
// before the record, a durable record can name empty summaries; without the
// directory flush after the record, the logs can go while the record and
// the renames are undone. Either way some cut and rerun lose blocks.
TEST_F(commit_test, PowerCutWithoutTheFlushesOfTheCommitLosesBlocks) {
    const int total = count_operations().first;
    const platform::skipped_flush skips[] = {
        {.directory = false, .path_end = ".TMP", .occurrence = 0},
        {.directory = true, .path_end = "/sums", .occurrence = 1},
    };
    for (const platform::skipped_flush& skip : skips) {
        int mismatches = 0;
        for (const run_stop cut : power_cuts) {
            for (int k : sample(total + 1)) {
                restore();
                run_stopped_at(k, cut, skip);
                run();
                if (differences(files_under(s.root), clean) != "") ++mismatches;
            }
        }
        EXPECT_GT(mismatches, 0) << "skipped flush of " << skip.path_end;
    }
}

// A log that cannot be deleted keeps the commit record: the cut just after
// that run, and a cut at any operation of the next run, which finishes the
// commit, then one more run give the clean run's files.
int refuse_baker_and_watch(platform::file_op op, const std::string& path) {
    if (op == platform::file_op::remove && path.ends_with("BAKER___.__@")) return platform::dos_access_denied;
    return watch(op, path);
}

TEST_F(commit_test, PowerCutWhileTheNextRunFinishesARecordThatStayed) {
    scratch stopped;
    for (const run_stop cut : power_cuts) {
        restore();
        EXPECT_EXIT(
            {
                tovtest::prepare_stop(cut);
                watched w(0, 0, cut);
                platform::set_fault_hook(refuse_baker_and_watch);
                run();
                tovtest::stop_here(cut, 7);
            },
            ::testing::ExitedWithCode(7), "");
        ASSERT_TRUE(fs::exists(sums + formats::commit_record_name)) << stop_name(cut);
        fs::remove_all(stopped.root);
        fs::create_directories(stopped.root);
        for (const char* d : {"logs", "sums"}) fs::copy(s.root / d, stopped.root / d, fs::copy_options::recursive);
        const int finishing = count_operations().first;
        for (int j : sample(finishing + 1, 30)) {
            for (const char* d : {"logs", "sums"}) {
                fs::remove_all(s.root / d);
                fs::copy(stopped.root / d, s.root / d, fs::copy_options::recursive);
            }
            run_stopped_at(j, cut);
            EXPECT_EQ(run(), 0);
            EXPECT_EQ(differences(files_under(s.root), clean), "") << "operation " << j << ", " << stop_name(cut);
        }
    }
}

}  // namespace
}  // namespace summarizer::testing
