// tovtally under cron: what reaches standard error and the exit code when a
// directory is missing or one problem comes again and again.
#include <gtest/gtest.h>

#include "summarizer/test_support.h"
#include "tests/support/program_run.h"

namespace summarizer::testing {
namespace {

using namespace formats;

tovtest::run_result cron_run(const std::string& logs, const std::string& sums) {
    tovtest::run_options o;
    o.program = TOV_BIN_DIR "/tovtally";
    o.args = {logs, sums};
    o.scripted = false;
    return tovtest::run_program(o);
}

log_block_builder math_block() { return scored_block("MATH", 70); }

std::string path_not_found(const std::string& directory) {
    return "tovtally: File Error: File name - " + directory + " DOS error is: Path not found.\n";
}

// A directory that does not exist is told once, at the start, and nothing
// else happens: no summary, no lock file, the logs as they were.
TEST(CronRun, MissingDirectoryIsReportedOnceAndNothingIsTouched) {
    scratch s;
    const std::string logs = s.dir("logs"), sums = s.dir("sums");
    write_log(logs, "ADAMS", {math_block()});
    const std::string no_logs = (s.root / "nologs").string() + "/";
    const std::string no_sums = (s.root / "nosums").string() + "/";
    struct {
        std::string logs, sums, err;
    } cases[] = {
        {no_logs, sums, path_not_found(no_logs)},
        {logs, no_sums, path_not_found(no_sums)},
        {no_logs, no_sums, path_not_found(no_logs) + path_not_found(no_sums)},
        // A file is not a directory either.
        {logs + "ADAMS___.__@/", sums, path_not_found(logs + "ADAMS___.__@/")},
    };
    const tree_files before = files_under(s.root);
    for (const auto& c : cases) {
        const tovtest::run_result r = cron_run(c.logs, c.sums);
        EXPECT_EQ(r.exit_code, 2) << c.logs << " " << c.sums;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(differences(files_under(s.root), before), "");
        EXPECT_FALSE(fs::exists(s.root / ".semaphores"));  // not even a lock file
    }
}

// The same problem for every block of every log costs two lines: the
// message, and how many more times it came.
TEST(CronRun, RepeatedProblemIsCountedAndTheNextOneStillShows) {
    scratch s;
    const std::string dir = s.dir("class");
    for (const char* student : {"ADAMS", "BAKER", "COLE"})
        write_log(dir, student, {math_block(), math_block(), scored_block("READ", 50)});
    write_file(dir + "MATH.SUM", {});
    fs::permissions(dir + "MATH.SUM", fs::perms::owner_read);
    const tovtest::run_result r = cron_run(dir, dir);
    EXPECT_EQ(r.exit_code, 2);
    const std::string denied = "tovtally: File Error: File name - " + dir + "MATH.SUM DOS error is: Access denied.\n";
    EXPECT_EQ(r.err, denied + "tovtally: (the message above came 5 more times)\n");
    EXPECT_TRUE(fs::exists(dir + "READ.SUM"));  // the run went on
}

}  // namespace
}  // namespace summarizer::testing
