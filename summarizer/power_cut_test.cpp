// A power cut at any file operation of a run, or just after its end: only
// what was flushed stays (page cache model), and a rerun gives the files of
// one clean run, byte for byte, whether the disk had written back the
// unflushed bytes or not.
#include <gtest/gtest.h>

#include <string>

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

struct power_cut_test : commit_test {
    scratch stopped;
    // From the files as a stopped run left them: a cut at each of (at most
    // `most` of) the operations of the next run, which finishes the commit,
    // then one more run give the clean run's files. How many were tried.
    int cut_while_finishing(run_stop cut, int most, const std::string& what) {
        copy_directories(s.root, stopped.root);
        const int finishing = count_operations().first;
        int tried = 0;
        for (int j : sample(finishing + 1, most)) {
            copy_directories(stopped.root, s.root);
            run_stopped_at(j, cut);
            EXPECT_EQ(run(), 0);
            EXPECT_EQ(differences(files_under(s.root), clean), "")
                << what << ", then " << j << " of the next run, " << stop_name(cut);
            ++tried;
        }
        return tried;
    }
};

TEST_F(power_cut_test, AtAnyFileOperationAndRerunGiveTheCleanRun) {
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
TEST_F(power_cut_test, WhileFinishingACommitAndRerun) {
    const int total = count_operations().first;
    int tried = 0;
    for (const run_stop cut : power_cuts) {
        for (int k : sample(total + 1, 20)) {
            restore();
            run_stopped_at(k, cut);
            if (fs::exists(sums + formats::commit_record_name))
                tried += cut_while_finishing(cut, 6, "operation " + std::to_string(k));
        }
    }
    EXPECT_GT(tried, 10);
}

// What the flushes guard: without the flush of the temporary summaries
// before the record, a durable record can name empty summaries; without the
// directory flush after the record, the logs can go while the record and
// the renames are undone. Either way some cut and rerun lose blocks.
TEST_F(power_cut_test, WithoutTheFlushesOfTheCommitLosesBlocks) {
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

TEST_F(power_cut_test, WhileTheNextRunFinishesARecordThatStayed) {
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
        EXPECT_GT(cut_while_finishing(cut, 30, "a run that could not delete a log"), 5);
    }
}

}  // namespace
}  // namespace summarizer::testing
