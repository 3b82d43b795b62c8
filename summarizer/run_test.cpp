// The run over a directory: which logs are deleted, and when; and that a
// crash at any moment of the write-back loses nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos_files.h"
#include "summarizer/test_support.h"

namespace summarizer::testing {
namespace {

using namespace formats;

log_block_builder block(const std::string& program, std::uint8_t score) {
    activity_record r = blank_activity(1, 1, 1, 0);
    r.score = score;
    return log_block_builder(program, 9, 0, 9, 20).activity(r);
}

struct run_test : ::testing::Test {
    scratch s;
    std::string logs = s.dir("logs"), sums = s.dir("sums");

    void three_logs() {
        write_log(logs, "ADAMS", {block("MATH", 50), block("READ", 60)});
        write_log(logs, "BAKER", {block("MATH", 70)});
        write_log(logs, "COLE", {block("READ", 80), block("MATH", 90)});
    }
    bool log_exists(const std::string& student) const {
        return fs::exists(logs + user_file_name(student, '@'));
    }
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

TEST_F(run_test, NoLogsChangeNothing) {
    run();
    EXPECT_TRUE(fs::is_empty(sums));
}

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
    EXPECT_FALSE(fs::exists(fs::path(s.path()) / "X.SUM"));
}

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
    EXPECT_EQ(c.lessons[0].activities[0].results[0].average_score, 50);
}

// Fault injection: end the process at the n-th change to a file, or fail
// the creation of the file named `refused`.
int end_at = 0, changes = 0;
std::string refused;
int inject(platform::file_op op, const std::string& path) {
    ++changes;
    if (changes == end_at) std::_Exit(7);
    const bool refuse = op == platform::file_op::create && !refused.empty() && path.size() >= refused.size() &&
                        path.compare(path.size() - refused.size(), refused.size(), refused) == 0;
    return refuse ? platform::dos_write_protected : 0;
}

TEST_F(run_test, SummaryThatCannotBeWrittenKeepsItsLogs) {
    three_logs();
    write_log(logs, "DAVIS", {block("READ", 10)});
    run(logs, logs);  // MATH.SUM and READ.SUM exist now, beside the logs
    fs::remove(logs + user_file_name("DAVIS", '@'));
    for (const char* f : {"MATH.SUM", "READ.SUM"}) fs::rename(logs + f, sums + f);
    const std::vector<std::uint8_t> math_before = read_bytes(sums + "MATH.SUM");
    refused = "MATH.TMP";
    platform::set_fault_hook(inject);
    run();
    platform::set_fault_hook(nullptr);
    refused.clear();
    EXPECT_EQ(read_bytes(sums + "MATH.SUM"), math_before);
    EXPECT_TRUE(log_exists("ADAMS"));  // MATH and READ
    EXPECT_TRUE(log_exists("BAKER"));  // MATH only
    EXPECT_TRUE(log_exists("COLE"));
    EXPECT_EQ(read_summary(sums + "READ.SUM").roster.size(), 3u);
}

// Ending the program at every change it makes to a file: each summary is
// then its old or its new self, and a log is gone only when every summary
// is new.
TEST_F(run_test, CrashAtAnyMomentLosesNothing) {
    three_logs();
    write_log(logs, "DAVIS", {block("MATH", 10)});
    run(logs, logs);
    for (const char* f : {"MATH.SUM", "READ.SUM"}) fs::rename(logs + f, sums + f);
    fs::remove(logs + user_file_name("DAVIS", '@'));
    write_log(logs, "EVANS", {block("MATH", 20), block("GEO", 30)});

    const std::vector<std::string> names = {"MATH.SUM", "READ.SUM", "GEO.SUM"};
    std::map<std::string, std::vector<std::uint8_t>> before, after;
    for (const std::string& n : names)
        if (fs::exists(sums + n)) before[n] = read_bytes(sums + n);
    scratch saved;
    const fs::path pristine = fs::path(saved.path());
    for (const char* d : {"logs", "sums"}) fs::copy(fs::path(s.path()) / d, pristine / d, fs::copy_options::recursive);
    run();
    for (const std::string& n : names) after[n] = read_bytes(sums + n);

    auto restore = [&] {
        for (const char* d : {"logs", "sums"}) {
            fs::remove_all(fs::path(s.path()) / d);
            fs::copy(pristine / d, fs::path(s.path()) / d, fs::copy_options::recursive);
        }
    };
    for (int k = 1;; ++k) {
        restore();
        changes = 0;
        end_at = 0;
        platform::set_fault_hook(inject);
        run();  // counts the changes of a whole run
        platform::set_fault_hook(nullptr);
        const int total = changes;
        if (k > total) break;
        restore();
        EXPECT_EXIT(
            {
                changes = 0;
                end_at = k;
                platform::set_fault_hook(inject);
                run();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(7), "")
            << k;
        bool all_new = true;
        for (const std::string& n : names) {
            const bool exists = fs::exists(sums + n);
            const std::vector<std::uint8_t> now = exists ? read_bytes(sums + n) : std::vector<std::uint8_t>{};
            const bool is_new = now == after[n];
            const bool is_old = before.count(n) ? exists && now == before[n] : now.empty();
            EXPECT_TRUE(is_new || is_old) << "change " << k << " " << n;
            all_new = all_new && is_new;
        }
        for (const char* st : {"ADAMS", "BAKER", "COLE", "EVANS"})
            EXPECT_TRUE(log_exists(st) || all_new) << "change " << k << " deleted " << st;
        // What was not written is written by the next run.
        if (!all_new && log_exists("EVANS")) {
            bool none_new = true;
            for (const std::string& n : names) none_new = none_new && read_bytes(sums + n) != after[n];
            if (none_new) {
                run();
                for (const std::string& n : names) EXPECT_EQ(read_bytes(sums + n), after[n]) << "change " << k;
            }
        }
    }
}

}  // namespace
}  // namespace summarizer::testing
