// tovtally as a user meets it: under cron (no terminal, no keys) and in
// scripted mode, through its exit code, its messages and its files.
#include <gtest/gtest.h>

#include <sstream>

#include "formats/fold_ledger.h"
#include "summarizer/messages.h"
#include "summarizer/test_support.h"
#include "tools/demo_class.h"

namespace summarizer::testing {
namespace {

using namespace formats;

// A block from 10:00 to 10:20 with one activity scored 80; only the program name varies between
// tests.
log_block_builder block(const std::string& program) {
    activity_record r = blank_activity(1, 1, 1, 0);
    r.score = 80;
    return log_block_builder(program, 10, 0, 10, 20).activity(r);
}

// The logs of the demo class that `options` describe, in `dir`.
void write_demo_logs(const std::string& dir, const demo::demo_options& options) {
    const std::vector<demo::demo_student> roster = demo::demo_roster(options);
    for (int i = 0; i < options.students; ++i)
        write_file(dir + user_file_name(roster[static_cast<std::size_t>(i)].user_id, '@'),
                   demo::student_log_bytes(options, i));
}

bool screen_has(const tovtest::frame& f, const std::string& text) {
    return tovtest::screen(f).find(text) != std::string::npos;
}

// Each box is one line on standard error.
bool says(const tovtest::run_result& r, const std::string& line) { return r.err.find(line) != std::string::npos; }

TEST(tovtally, WrongNumberOfParametersEndsWithCode1) {
    // None, one and three parameters are tried, on both sides of the two it takes. The first list
    // names its type because bare braces alone would give the loop no element type.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"/tmp/"}, {"/tmp/", "/tmp/", "/tmp/"}}) {
        const tovtest::run_result r = tovtally(args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, "tovtally: Parameter Error: Invalid number of parameters\n");
    }
    // Scripted, the same error is drawn as a box that waits for a key, which the Enter supplies.
    const tovtest::run_result r = tovtally({}, true, "Enter");
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_FALSE(r.frames.empty());
    EXPECT_TRUE(screen_has(r.frames[0], "Parameter Error"));
    EXPECT_TRUE(screen_has(r.frames[0], "Press any key to continue."));
}

TEST(tovtally, CronRunOfADemoClassIsSilentAndDeletesTheLogs) {
    scratch s;
    const std::string logs = s.dir("logs"), sums = s.dir("sums");
    demo::demo_options options;
    options.students = 30;
    options.runs = 8;
    options.programs = 3;
    write_demo_logs(logs, options);
    const tovtest::run_result r = tovtally({logs, sums});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::is_empty(logs));
    int summaries = 0;
    for (const auto& e : fs::directory_iterator(sums)) {
        EXPECT_EQ(e.path().extension(), ".SUM");
        ++summaries;
    }
    EXPECT_EQ(summaries, 3);
}

TEST(tovtally, DamagedLogIsReportedOnStandardError) {
    scratch s;
    const std::string logs = s.dir("logs"), sums = s.dir("sums");
    std::vector<std::uint8_t> bytes;
    block("MATH").append_to(&bytes);
    block("MATH").append_to(&bytes);
    bytes.resize(bytes.size() - 30);  // the second block ends in its activity
    write_file(logs + "ADAMS___.__@", bytes);
    const tovtest::run_result r = tovtally({logs, sums});
    // The code is 2 even though the run went on and saved what it could read.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(says(r, "tovtally: Read Error: Unable to get touple id and length from file: ADAMS___.__@\n")) << r.err;
    EXPECT_FALSE(fs::exists(logs + "ADAMS___.__@"));  // its readable block reached MATH.SUM
    // The comparison is with all the bytes, including the block already folded: a damaged log is
    // kept whole, not cut to its unread part.
    EXPECT_EQ(read_file(logs + "ADAMS___.__!"), bytes);  // and the damaged log is kept
    EXPECT_TRUE(says(r, "tovtally: Damaged Log File: Log file kept as: ADAMS___.__!\n")) << r.err;
    EXPECT_EQ(read_summary(sums + "MATH.SUM").roster.size(), 1u);
}

TEST(tovtally, ProgressBoxNamesTheStudentAndTheBlock) {
    scratch s;
    const std::string logs = s.dir("logs");
    write_log(logs, "SMITH JOAB", {block("MATH"), block("READ"), block("MATH")});
    const tovtest::run_result r = tovtally({logs, logs}, true, "");
    EXPECT_EQ(r.exit_code, 0);
    // No key is scripted, so there is one frame, and it shows the count after the third block.
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_TRUE(screen_has(r.frames[0], "Processing log data for:"));
    EXPECT_TRUE(screen_has(r.frames[0], "SMITHJOABRecord: 3"));
    EXPECT_TRUE(screen_has(r.frames[0], "Please wait..."));
    // The ten characters of the id are split eight and two around the dot, with the space written
    // as an underscore, and "@" ends the name.
    EXPECT_TRUE(fs::exists(logs + "SMITH_JO.AB@"));  // one directory: logs stay
}

TEST(tovtally, SummaryThatCannotBeOpenedIsReportedAndTheLogStays) {
    scratch s;
    const std::string logs = s.dir("logs"), sums = s.dir("sums");
    write_log(logs, "ADAMS", {block("MATH")});
    write_file(sums + "MATH.SUM", std::vector<std::uint8_t>{});
    // Reading alone would still work here. The load fails because it opens the summary for reading
    // and writing, so the refusal comes before any block is folded.
    fs::permissions(sums + "MATH.SUM", fs::perms::owner_read);
    const tovtest::run_result r = tovtally({logs, sums}, true, "Enter Enter");
    EXPECT_EQ(r.exit_code, 2);
    // Two boxes, each answered by one Enter, and the screen that follows them.
    ASSERT_EQ(r.frames.size(), 3u);
    EXPECT_TRUE(screen_has(r.frames[0], "File Error"));
    EXPECT_TRUE(screen_has(r.frames[0], "DOS error is: Access denied."));
    EXPECT_TRUE(screen_has(r.frames[1], "Log File Kept"));
    // The log keeps its "@" name because its block was not saved and the log itself is not
    // damaged.
    EXPECT_TRUE(fs::exists(logs + "ADAMS___.__@"));
    // Without a key to answer the box, the scripted run ends at the wait.
    EXPECT_EQ(tovtally({logs, sums}, true, "").exit_code, 124);
}

TEST(tovtally, RelativeDirectoriesAndTheirSpellings) {
    scratch s;
    const std::string logs = s.dir("logs");
    s.dir("sums");
    write_log(logs, "ADAMS", {block("MATH")});
    // One directory in two letter cases: nothing is deleted.
    EXPECT_EQ(tovtally({"logs/", "LOGS\\"}, false, "", fs::path(s.path()).string()).exit_code, 0);
    // The second run below takes this same log as its input, so the order of the two runs matters.
    EXPECT_TRUE(fs::exists(logs + "ADAMS___.__@"));
    EXPECT_TRUE(fs::exists(logs + "MATH.SUM"));
    // A relative summary directory holding a ".": the temporary file is
    // made beside the summary, and replaces it.
    const tovtest::run_result r = tovtally({"logs\\", "./sums/"}, false, "", fs::path(s.path()).string());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::exists(fs::path(s.path()) / "sums" / "MATH.SUM"));
    // Now the directories differ and the block is saved in sums, so the log goes.
    EXPECT_FALSE(fs::exists(logs + "ADAMS___.__@"));
    // The whole scratch tree is searched, since a temporary path built wrongly from "./sums/"
    // could end up outside sums.
    for (const auto& e : fs::recursive_directory_iterator(fs::path(s.path())))
        EXPECT_NE(e.path().extension(), ".TMP") << e.path();
}

// Two runs over the same logs in fresh directories write the same files; a
// second run in the same directory writes nothing.
TEST(tovtally, TwoRunsOverTheSameLogsWriteTheSameFiles) {
    scratch s;
    demo::demo_options options;
    options.students = 20;
    options.runs = 10;
    options.shapes = demo::all_shapes();
    std::vector<std::uint8_t> first[3], second[3];
    for (int run = 0; run < 2; ++run) {
        const std::string dir = s.dir("run" + std::to_string(run));
        write_demo_logs(dir, options);
        EXPECT_EQ(tovtally({dir, dir}).exit_code, 0);
        const std::vector<demo::demo_program> programs = demo::demo_programs(options);
        for (std::size_t p = 0; p < 3; ++p)
            (run == 0 ? first : second)[p] = read_bytes(dir + programs[p].name + ".SUM");
    }
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_FALSE(first[p].empty());
        EXPECT_EQ(first[p], second[p]);
    }
    // The first folded again, by hand after cron: its logs stayed, and the
    // ledger beside them says all of them were folded, so no byte changes.
    const tree_files once = files_under(s.root / "run0");
    EXPECT_EQ(once.count(formats::fold_ledger_name), 1u);
    const tovtest::run_result again = tovtally({s.dir("run0"), s.dir("run0")});
    EXPECT_EQ(again.exit_code, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(differences(files_under(s.root / "run0"), once), "");
}

// Numbers with a text give that text, and the rest come back as their digits. The pair 23 and 22
// checks this on neighbouring numbers.
TEST(DosErrorText, TableAndNumbers) {
    EXPECT_EQ(dos_error_text(23), "Data error (CRC).");
    EXPECT_EQ(dos_error_text(22), "22");
    EXPECT_EQ(dos_error_text(65), "Access denied.");
    EXPECT_EQ(dos_error_text(82), "Cannot make directory entry.");
    EXPECT_EQ(dos_error_text(7), "7");
    EXPECT_EQ(dos_error_text(88), "88");
    EXPECT_EQ(dos_error_text(120), "120");
}

TEST(OutOfMemory, MemoryBoxAndExitCode1) {
    // The function never returns, so it runs in a child process, where the exit code and the text
    // on standard error can be checked.
    EXPECT_EXIT(abort_out_of_memory(), ::testing::ExitedWithCode(1), "Insufficient memory for the program!");
}

}  // namespace
}  // namespace summarizer::testing
