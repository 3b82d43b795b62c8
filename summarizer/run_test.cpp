// The run over a directory: which logs are deleted, which stay, and what is
// left of them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos_files.h"
#include "summarizer/test_support.h"

namespace summarizer::testing {
namespace {

using namespace formats;

log_block_builder block(const std::string& program, std::uint8_t score) { return scored_block(program, score); }

// The scratch member must stay first: members are initialized in the order they are declared, and
// logs and sums call s.dir.
struct run_test : ::testing::Test {
    scratch s;
    std::string logs = s.dir("logs"), sums = s.dir("sums");

    // MATH appears in all three logs and READ only in those of ADAMS and COLE, so later tests
    // expect 3 students for MATH and 2 for READ.
    void three_logs() {
        write_log(logs, "ADAMS", {block("MATH", 50), block("READ", 60)});
        write_log(logs, "BAKER", {block("MATH", 70)});
        write_log(logs, "COLE", {block("READ", 80), block("MATH", 90)});
    }
    bool log_exists(const std::string& student) const {
        return fs::exists(logs + user_file_name(student, '@'));
    }
    // Each call builds its own store, so a test that runs twice does not hand the first store to
    // the second run.
    void run(const std::string& log_dir, const std::string& summary_dir) {
        fast_store store(summary_dir);
        summarize_logs(log_dir, summary_dir, store);
    }
    void run() { run(logs, sums); }
};

TEST_F(run_test, LogsAreDeletedAfterTheirDataIsWritten) {
    three_logs();
    run();
    EXPECT_FALSE(log_exists("ADAMS"));
    EXPECT_FALSE(log_exists("BAKER"));
    EXPECT_FALSE(log_exists("COLE"));
    EXPECT_EQ(read_summary(sums + "MATH.SUM").roster.size(), 3u);
    EXPECT_EQ(read_summary(sums + "READ.SUM").roster.size(), 2u);
    EXPECT_FALSE(fs::exists(sums + "MATH.TMP"));
}

// An empty directory rules out a leftover temporary or commit record as well as a summary.
TEST_F(run_test, NoLogsChangeNothing) {
    run();
    EXPECT_TRUE(fs::is_empty(sums));
}

// Comparing the paths as text would catch only the first of the four spellings. Because the logs
// must survive each pass, the same three serve for all of them.
TEST_F(run_test, OneDirectoryUnderAnotherNameKeepsTheLogs) {
    three_logs();
    fs::create_directory_symlink(fs::path(s.path()) / "logs", fs::path(s.path()) / "link");
    const std::string spellings[] = {logs, logs + "./", (fs::path(s.path()) / "link").string() + "/",
                                     (fs::path(s.path()) / "sums" / ".." / "logs").string() + "/"};
    for (const std::string& other : spellings) {
        run(logs, other);
        EXPECT_TRUE(log_exists("ADAMS")) << other;
        EXPECT_TRUE(log_exists("COLE")) << other;
    }
}

// With no summary written, the logs hold the only copy of the data and must stay.
TEST_F(run_test, LogWhoseSummaryCannotBeOpenedStays) {
    three_logs();
    run(logs, (fs::path(s.path()) / "missing").string() + "/");
    EXPECT_TRUE(log_exists("ADAMS"));
    EXPECT_TRUE(log_exists("BAKER"));
}

TEST_F(run_test, LogWhoseProgramNameLeavesTheDirectoryStays) {
    write_log(logs, "ADAMS", {block("..\\X", 50)});
    write_log(logs, "BAKER", {block("../X", 50)});
    write_log(logs, "COLE", {block("MATH", 50)});
    run();
    EXPECT_TRUE(log_exists("ADAMS"));
    EXPECT_TRUE(log_exists("BAKER"));
    EXPECT_FALSE(log_exists("COLE"));
    // Seen from sums, "../X" leads to the scratch directory itself, so that is where a stray file
    // would appear.
    EXPECT_FALSE(fs::exists(fs::path(s.path()) / "X.SUM"));
}

// Only the "@" name is checked here; finish_held_log adds a damaged log's bytes to its "!" file
// before it deletes the log.
TEST_F(run_test, DamagedLogIsDeletedOnceItsReadableBlocksAreWritten) {
    std::vector<std::uint8_t> bytes;
    block("MATH", 50).append_to(&bytes);
    block("MATH", 70).append_to(&bytes);
    bytes.resize(bytes.size() - 3);  // the second block ends inside its activity
    write_file(logs + user_file_name("ADAMS", '@'), bytes);
    run();
    EXPECT_FALSE(log_exists("ADAMS"));
    const summary_contents c = read_summary(sums + "MATH.SUM");
    ASSERT_EQ(c.lessons.size(), 1u);
    // Only the whole block counts: had the cut one been folded too, the mean of 50 and 70 would be
    // 60.
    EXPECT_EQ(c.lessons[0].activities[0].results[0].average_score, 50);
}

// Fault injection: end the process at the n-th change to a file, or fail
// the creation of the file named `refused`.
int end_at = 0, changes = 0;
// The end of the path whose creation is to fail, such as "MATH.TMP"; while it is empty, no
// creation is refused.
std::string refused;
int inject(platform::file_op op, const std::string& path) {
    ++changes;
    if (changes == end_at) std::_Exit(7);
    // The length test must come before the compare: for a path shorter than the suffix the
    // unsigned subtraction would wrap round, and compare would throw.
    const bool refuse = op == platform::file_op::create && !refused.empty() && path.size() >= refused.size() &&
                        path.compare(path.size() - refused.size(), refused.size(), refused) == 0;
    return refuse ? platform::dos_write_protected : 0;
}

TEST_F(run_test, SummaryThatCannotBeWrittenKeepsItsLogs) {
    three_logs();
    write_log(logs, "DAVIS", {block("READ", 10)});
    // Folding the logs into their own directory makes both summaries without losing the logs,
    // since a run keeps them when the two directories are one.
    run(logs, logs);  // MATH.SUM and READ.SUM exist now, beside the logs
    // From here on the data of DAVIS exists only in READ.SUM.
    fs::remove(logs + user_file_name("DAVIS", '@'));
    for (const char* f : {"MATH.SUM", "READ.SUM"}) fs::rename(logs + f, sums + f);
    const std::vector<std::uint8_t> math_before = read_bytes(sums + "MATH.SUM");
    // commit_run then leaves MATH out of the record and goes on with READ, so only READ blocks
    // count as having reached a summary.
    refused = "MATH.TMP";
    platform::set_fault_hook(inject);
    run();
    platform::set_fault_hook(nullptr);
    refused.clear();
    EXPECT_EQ(read_bytes(sums + "MATH.SUM"), math_before);
    // Each log keeps exactly its MATH blocks, so the next run folds them once.
    std::vector<std::uint8_t> math;
    block("MATH", 50).append_to(&math);
    EXPECT_EQ(read_bytes(logs + user_file_name("ADAMS", '@')), math);  // was MATH and READ
    math.clear();
    block("MATH", 90).append_to(&math);
    EXPECT_EQ(read_bytes(logs + user_file_name("COLE", '@')), math);  // was READ and MATH
    EXPECT_TRUE(log_exists("BAKER"));                                // MATH only: whole
    // ADAMS and COLE were folded a second time without being listed twice, and DAVIS can come only
    // from the earlier READ.SUM; a newly made file would list 2.
    EXPECT_EQ(read_summary(sums + "READ.SUM").roster.size(), 3u);
    EXPECT_FALSE(fs::exists(sums + "MATH.TMP"));
}

TEST_F(run_test, LogNamedInLowerCaseIsTheStudentInUpperCase) {
    write_log(logs, "ADAMS", {block("MATH", 50)});
    std::vector<std::uint8_t> bytes;
    block("MATH", 70).append_to(&bytes);
    write_file(logs + "baker___.__@", bytes);
    // The two characters before the "@" belong to the student's id, so this is "ADAMS   AB" and
    // not a second log of ADAMS.
    write_file(logs + "adams___.ab@", bytes);
    run();
    const summary_contents c = read_summary(sums + "MATH.SUM");
    ASSERT_EQ(c.roster.size(), 3u);
    EXPECT_EQ(c.roster[0], roster_id_of("ADAMS"));
    EXPECT_EQ(c.roster[1], roster_id_of("ADAMS   AB"));
    EXPECT_EQ(c.roster[2], roster_id_of("BAKER"));
}

// A program name that DOS would refuse as a file name makes no file: the
// block is passed over with the file error box and stays in the log.
TEST_F(run_test, ProgramNamesDosRefusesKeepTheirBlocks) {
    const std::string names[] = {"*", "CON", "nul", ".", "..", "", "A\nB", "A?", "LPT1"};
    for (const std::string& name : names) {
        // The pass before left a cut log and a MATH.SUM, so both directories are made anew for
        // each name.
        fs::remove_all(logs);
        fs::remove_all(sums);
        s.dir("logs");
        s.dir("sums");
        // Hides the file-level string of the same name; here it holds the bytes of the block that
        // must stay.
        std::vector<std::uint8_t> refused;
        block(name, 40).append_to(&refused);
        std::vector<std::uint8_t> bytes;
        block("MATH", 50).append_to(&bytes);
        // The refused block comes second, so the cut has to drop the bytes in front of it and move
        // it to the start of the log.
        bytes.insert(bytes.end(), refused.begin(), refused.end());
        write_file(logs + user_file_name("ADAMS", '@'), bytes);
        ::testing::internal::CaptureStderr();
        run();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("File Error"), std::string::npos) << name;
        EXPECT_EQ(read_bytes(logs + user_file_name("ADAMS", '@')), refused) << name;
        std::vector<std::string> made;
        for (const auto& e : fs::directory_iterator(sums)) made.push_back(e.path().filename().string());
        // Comparing the whole listing also shows that no temporary or commit record is left.
        EXPECT_EQ(made, std::vector<std::string>{"MATH.SUM"}) << name;
    }
}

}  // namespace
}  // namespace summarizer::testing
