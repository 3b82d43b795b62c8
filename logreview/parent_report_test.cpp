// The parent activity report through scripted mode: the class collection,
// the selection screen, the deletion of logs, the viewer and the output.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

#include "formats/user_id.h"
#include "logreview/parent_report_run.h"
#include "tests/support/report_check.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;
using logreview_test::all_activity;
using logreview_test::leave;
using logreview_test::ParentReport;
using logreview_test::shows;
using logreview_test::today_period;

TEST_F(ParentReport, WithoutLogsInThePeriodTheScreenStartsInTheRightPaneAndF10Beeps) {
    roster({{"Doe, Ann", "DOEA"}});
    log("DOEA", runs(2));  // 1988, not today
    tovtest::run_result r = run_with(today_period + "F10" + leave);
    ASSERT_EQ(r.exit_code, 0);
    const int at = frame_showing(r, "Students Without Logs");
    ASSERT_GE(at, 0);
    const tovtest::frame& screen = r.frames[static_cast<std::size_t>(at)];
    EXPECT_TRUE(shows(screen, "Report Today's Activity"));
    EXPECT_TRUE(shows(screen, "[F1]=Help  [F10]=Continue  [Esc]=Exit"));
    EXPECT_FALSE(shows(screen, "[Ins]=Mark"));
    // The right pane holds the highlight on its first of two entries.
    EXPECT_TRUE(shows(screen, "Highlighted Item 1 of 2"));
    EXPECT_NE(tovtest::text_at(screen, 5, 42, 36).find("Doe, Ann"), std::string::npos);
    EXPECT_EQ(r.frames[static_cast<std::size_t>(at)].beeps.size(), 1u);  // F10 with nothing marked
    EXPECT_TRUE(shows(r.frames[static_cast<std::size_t>(at) + 1], "Students Without Logs"));
}

TEST_F(ParentReport, DeletionsAreConfirmedInListOrderUnderTheirSemaphore) {
    roster({{"Clark, Cy", "CLARKC"}, {"Brown, Bob", "BROWNB"}, {"Adams, Amy", "ADAMSA"}});
    for (const char* id : {"CLARKC", "BROWNB", "ADAMSA"}) log(id, runs(1));
    // F10 with nothing marked beeps; Adams and Clark get Del; a wrong key in
    // the first box beeps, N keeps Adams's log, Y deletes Clark's.
    tovtest::run_result r = run_with(all_activity + "F10 Del Down Down Del F10 =x =N =Y" + leave);
    ASSERT_EQ(r.exit_code, 0);
    const int first = frame_showing(r, "Amy Adams");
    ASSERT_GE(first, 0);
    EXPECT_TRUE(shows(r.frames[static_cast<std::size_t>(first)], "Deleting log file for:"));
    EXPECT_TRUE(shows(r.frames[static_cast<std::size_t>(first)], "Are you sure?"));
    EXPECT_EQ(r.frames[static_cast<std::size_t>(first)].beeps.size(), 1u);  // the x
    EXPECT_TRUE(shows(r.frames[static_cast<std::size_t>(first) + 1], "Amy Adams"));
    const int second = frame_showing(r, "Cy Clark", static_cast<std::size_t>(first) + 2);
    ASSERT_EQ(second, first + 2);
    EXPECT_TRUE(fs::exists(root / log_name("ADAMSA")));
    EXPECT_TRUE(fs::exists(root / log_name("BROWNB")));
    EXPECT_FALSE(fs::exists(root / log_name("CLARKC")));
    // The class is collected again: Clark is now without a log.
    const tovtest::frame& again = r.frames[static_cast<std::size_t>(second) + 1];
    EXPECT_TRUE(shows(again, "Highlighted Item 1 of 2"));
    EXPECT_NE(tovtest::text_at(again, 5, 42, 36).find("Clark, Cy"), std::string::npos);
}

TEST_F(ParentReport, AFailedDeletionShowsItsBoxAndEndsTheProgram) {
    roster({{"Doe, Ann", "DOEA"}});
    log("DOEA", runs(1));
    fs::permissions(root / log_name("DOEA"), fs::perms::owner_write, fs::perm_options::remove);
    tovtest::run_result r = run_with(all_activity + "Del F10 =Y Esc");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.frames.size(), 2u);
    const tovtest::frame& box = r.frames[r.frames.size() - 2];
    EXPECT_TRUE(shows(box, "FILE ERROR!"));
    EXPECT_TRUE(shows(box, "Unable to delete"));
    EXPECT_TRUE(shows(r.frames.back(), "Please wait..."));  // the program's closing notice
    EXPECT_TRUE(fs::exists(root / log_name("DOEA")));
}

TEST_F(ParentReport, F4WithPrintPrintsEveryRemainingReportWithoutAQuestion) {
    roster({{"Clark, Cy", "CLARKC"}, {"Brown, Bob", "BROWNB"}, {"Adams, Amy", "ADAMSA"}});
    for (const char* id : {"CLARKC", "BROWNB", "ADAMSA"}) log(id, runs(2));
    const std::string printer = (root / "lpt1.out").string();
    // Brown is not marked; F4, then "Print the Report" (F10) in the options.
    const std::string keys = all_activity + "Ins Down Down Ins F10 F4 F10 =n" + leave;
    tovtest::run_result r = run_with(keys, {{"TOV_LPT1", printer}});
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.frames.size(), logreview_test::key_reads(keys) + 1);  // no key left over, none missing
    std::ifstream in(printer, std::ios::binary);
    const std::string printed((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(printed.find("STUDENT: Bob Brown"), std::string::npos);
    const std::size_t adams = printed.find("STUDENT: Amy Adams");
    const std::size_t clark = printed.find("STUDENT: Cy Clark");
    ASSERT_NE(adams, std::string::npos);
    ASSERT_NE(clark, std::string::npos);
    EXPECT_LT(adams, clark);
    // The question comes once, after the last report.
    const int question = frame_showing(r, "Would you like to review them again?");
    ASSERT_GE(question, 0);
    EXPECT_EQ(frame_showing(r, "Would you like", static_cast<std::size_t>(question) + 1), -1);
}

TEST_F(ParentReport, ASavedReportHoldsTheHeaderAndTheLines) {
    roster({{"Doe, Ann", "DOEA"}});
    log("DOEA", runs(2, "Spelling"));
    fs::create_directories(root / "home");
    const std::string keys = all_activity + "Ins F10 F3 Right F10 Backspace Backspace =H:\\SAVED.TXT F10 Esc Esc Esc" + leave;
    tovtest::run_result r = run_with(keys, {{"TOV_DRIVE_H", (root / "home").string()}});
    ASSERT_EQ(r.exit_code, 0);
    std::ifstream in(root / "home" / "SAVED.TXT", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(saved,
              "                       LOG ACTIVITY REPORT FOR PARENTS                Page 1\r\n"
              "                              December 22, 2026\r\n"
              "  \r\n"
              "  \r\n"
              "STUDENT: Ann Doe                             INSTRUCTOR: root\r\n"
              "  \r\n"
              "CLASS: Grade 5 Science\r\n"
              "  \r\n"
              "  \r\n"
              "         PROGRAM TITLE\r\n"
              "    RUN DATE        TASK-TIME                         COMMENTS\r\n"
              "                     (HH:MM)                       (FROM PROGRAM)\r\n"
              "_____________________________       __________________________________________\r\n"
              "Spelling 1                           Run 1 done.\r\n"
              "  May 1, 1988         00:20          \r\n"
              "  \r\n"
              "Spelling 2                           Run 2 done.\r\n"
              "  May 2, 1988         00:20          \r\n"
              "  \r\n"
              "\r\n");
}

TEST_F(ParentReport, ALargeReportIsBrowsedThroughItsLineWindow) {
    // 2500 runs of three lines: a report file far beyond 64 KB.
    roster({{"Doe, Ann", "DOEA"}});
    log("DOEA", runs(2500));
    tovtest::run_result r = run_with(all_activity + "Ins F10 End PgUp Home Esc" + leave);
    ASSERT_EQ(r.exit_code, 0);
    const int first = frame_showing(r, "LOG ACTIVITY REPORT FOR PARENTS");
    ASSERT_GE(first, 0);
    const auto at = [&](int n) -> const tovtest::frame& { return r.frames.at(static_cast<std::size_t>(first + n)); };
    EXPECT_EQ(tovtest::text_at(at(0), 9, 3, 48), "Math Blaster 1" + std::string(23, ' ') + "Run 1 done.");
    EXPECT_TRUE(shows(at(0), "Line 1 of 400"));
    // End: the last lines of the report.
    EXPECT_EQ(tovtest::text_at(at(1), 20, 3, 51), "Math Blaster 2500" + std::string(20, ' ') + "Run 2500 done.");
    EXPECT_EQ(tovtest::text_at(at(1), 21, 3, 37), "  May 8, 1988         00:20          ");
    EXPECT_EQ(tovtest::text_at(at(1), 22, 3, 4), "    ");
    EXPECT_TRUE(shows(at(1), "Line 387 of 400"));
    EXPECT_TRUE(shows(at(3), "Line 1 of 400"));
    EXPECT_EQ(tovtest::screen(at(3)), tovtest::screen(at(0)));
    // The report file is gone once the student is left.
    EXPECT_FALSE(fs::exists(root / formats::user_file_name("DOEA", 'R')));
}


TEST_F(ParentReport, ASpilledReportIsSavedFromItsReportFile) {
    // 500 runs of three lines: 1500 lines, read back whole from the file.
    // 2500 runs: browsed through the line window, saved from the file.
    for (int count : {500, 2500}) {
        roster({{"Doe, Ann", "DOEA"}});
        log("DOEA", runs(count));
        fs::create_directories(root / "home");
        const std::string keys =
            all_activity + "Ins F10 F3 Right F10 Backspace Backspace =H:\\SAVED.TXT F10 Esc Esc Esc" + leave;
        tovtest::run_result r = run_with(keys, {{"TOV_DRIVE_H", (root / "home").string()}});
        ASSERT_EQ(r.exit_code, 0) << count;
        std::ifstream in(root / "home" / "SAVED.TXT", std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), {});
        // Every body line once, a header of 13 lines on each page of 46 body
        // lines, and the closing empty line.
        const int body = 3 * count;
        const int pages = (body + 45) / 46;
        EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), body + 13 * pages + 1) << count;
        EXPECT_NE(saved.find("Math Blaster " + std::to_string(count) + " "), std::string::npos) << count;
        EXPECT_EQ(saved.find('\f'), std::string::npos);
        EXPECT_FALSE(fs::exists(root / formats::user_file_name("DOEA", 'R'))) << count;
    }
}

// Sixty runs over four printed pages, the student's name and the titles
// with a comma, quotes, "&", "<" and a code page 437 letter (0x81).
TEST_F(ParentReport, SavedAsJsonAndHtmlItListsTheRunsOnThePrintedPages) {
    roster({{"M\x81ller, \"Max\" & <Co>", "DOEA"}});
    log("DOEA", runs(60, "Spell & <Co> \x81"));
    fs::create_directories(root / "home");
    for (const char* name : {"R.JSON", "R.HTM", "R.TXT"}) {
        const std::string keys = all_activity + "Ins F10 F3 Right F10 Backspace Backspace =H:\\" + name +
                                 " F10 Esc Esc Esc" + leave;
        ASSERT_EQ(run_with(keys, {{"TOV_DRIVE_H", (root / "home").string()}}).exit_code, 0) << name;
    }
    const auto json = nlohmann::json::parse(tovtest::read_text((root / "home" / "R.JSON").string()));
    EXPECT_EQ(json["report"], "parent");
    EXPECT_EQ(json["student"], "\"Max\" & <Co> M\xC3\xBCller");
    EXPECT_EQ(json["class"], "Grade 5 Science");
    EXPECT_EQ(json["period"], "Report All Activity");
    ASSERT_EQ(json["runs"].size(), 60u);
    EXPECT_EQ(json["runs"][59], nlohmann::json({{"date", "May 4, 1988"},
                                               {"task_time", "00:20"},
                                               {"title", "Spell & <Co> \xC3\xBC 60"},
                                               {"comments", "Run 60 done."}}));
    const std::string page = (root / "home" / "R.HTM").string();
    EXPECT_EQ(tovtest::report_check("html " + page), "rows=60\nok\n");
    const std::string html = tovtest::read_text(page);
    EXPECT_NE(html.find("Spell &amp; &lt;Co&gt; \xC3\xBC 60"), std::string::npos);
    if (!tovtest::browser_tests_in_this_build()) {
        std::printf("The browser does not open the saved page in the sanitizer build.\n");
        return;
    }
    const std::string out = tovtest::report_check("browser " + page);
    if (out.rfind("skip:", 0) == 0) GTEST_SKIP() << out;
    const std::string text = tovtest::read_text((root / "home" / "R.TXT").string());
    ASSERT_NE(text.find("Page 4\r\n"), std::string::npos);
    ASSERT_EQ(text.find("Page 5\r\n"), std::string::npos);
    EXPECT_EQ(out, "rows=60\nblank=0\npages=4\nok\n");
}

TEST_F(ParentReport, EscInTheViewerEndsThePassWithoutTheQuestion) {
    roster({{"Clark, Cy", "CLARKC"}, {"Adams, Amy", "ADAMSA"}});
    for (const char* id : {"CLARKC", "ADAMSA"}) log(id, runs(1));
    // Both marked; Esc in Adams's report goes back to the lists at once.
    tovtest::run_result r = run_with(all_activity + "Ins Down Ins F10 Esc" + leave);
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(frame_showing(r, "STUDENT:  Cy Clark"), -1);
    EXPECT_EQ(frame_showing(r, "Would you like"), -1);
    const int lists = frame_showing(r, "Students With Logs", static_cast<std::size_t>(frame_showing(r, "Amy Adams")));
    EXPECT_GE(lists, 0);
}

TEST_F(ParentReport, ADamagedRunTimeKeepsTheCommentsInTheirColumn) {
    // A minute byte of 255: the task time is still HH:MM, and the comment
    // after it starts in the comment column.
    formats::log_block_builder b("MATH", 10, 255, 11, 0);
    b.header.start_year = b.header.end_year = 1988;
    b.header.start_month = b.header.end_month = 5;
    b.header.start_day = b.header.end_day = 5;
    b.text(formats::TUPLE_PROGRAM_TITLE, "Math Blaster")
        .activity(formats::blank_activity(1, 1, 1, 0))
        .text(formats::TUPLE_COMMENT, "First comment.")
        .text(formats::TUPLE_COMMENT, std::string(37, 'w') + ".");
    std::vector<std::uint8_t> bytes;
    b.append_to(&bytes);
    roster({{"Doe, Ann", "DOEA"}});
    log("DOEA", bytes);
    const tovtest::run_result r = run_with(all_activity + "Ins F10 Esc" + leave);
    ASSERT_EQ(r.exit_code, 0);
    const int report = frame_showing(r, "LOG ACTIVITY REPORT FOR PARENTS");
    ASSERT_GE(report, 0);
    const tovtest::frame& f = r.frames[static_cast<std::size_t>(report)];
    // The pane shows 76 columns of each line.
    EXPECT_EQ(tovtest::text_at(f, 9, 3, 76), "Math Blaster                         First comment." + std::string(25, ' '));
    EXPECT_EQ(tovtest::text_at(f, 10, 3, 76), "  May 5, 1988         20:45          " + std::string(37, 'w') + ". ")
        << tovtest::screen(f);
}

TEST_F(ParentReport, DamagedLogsAreNamedInTheCollectionAndInTheReport) {
    // A block_length of 0 at the start, one below 26, and a block that
    // reaches past the end of the file: each log is read no further.
    const auto damaged = [](int length) {
        std::vector<std::uint8_t> bytes = runs(1);
        const std::size_t at = bytes.size();
        const std::vector<std::uint8_t> more = runs(1);
        bytes.insert(bytes.end(), more.begin(), more.end());
        bytes[at] = static_cast<std::uint8_t>(length & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>(length >> 8);
        return bytes;
    };
    std::vector<std::uint8_t> zero_first = runs(1);
    zero_first[0] = zero_first[1] = 0;
    for (const auto& bytes : {zero_first, damaged(20), damaged(4000)}) {
        roster({{"Doe, Ann", "DOEA"}});
        log("DOEA", bytes);
        // A period that holds no run, so that the scan reads to the damage.
        // Its warning, Ins and F10, the report's warning, Esc, and the
        // warning of the next collection.
        tovtest::run_result r = run_with(today_period + "=x Ins F10 =x Esc =x" + leave);
        ASSERT_EQ(r.exit_code, 0);
        const int warning = frame_showing(r, "Log file for Ann");
        ASSERT_GE(warning, 0);
        EXPECT_TRUE(shows(r.frames[static_cast<std::size_t>(warning)], "Doe is damaged."));
        // Once: the lists follow, with the student among those with a log,
        // so that it can be deleted.
        const tovtest::frame& lists = r.frames[static_cast<std::size_t>(warning) + 1];
        EXPECT_FALSE(shows(lists, "damaged"));
        EXPECT_NE(tovtest::text_at(lists, 5, 3, 36).find("Doe, Ann"), std::string::npos) << tovtest::screen(lists);
        // Reviewed, the report warns too and shows what came before.
        const int report_warning = frame_showing(r, "The log file for", static_cast<std::size_t>(warning) + 1);
        ASSERT_GE(report_warning, 0);
        EXPECT_TRUE(shows(r.frames[static_cast<std::size_t>(report_warning) + 1], "LOG ACTIVITY REPORT FOR PARENTS"));
    }
}

// The export of a class with a damaged log: the damage named in one line,
// what was read before it saved, the other students' reports written, exit
// code 2; a period without runs writes no parent report. Keys in TOV_KEYS
// are not read.
TEST_F(ParentReport, ExportWithADamagedLog) {
    std::vector<std::uint8_t> damaged = runs(1);
    const std::size_t at = damaged.size();
    const std::vector<std::uint8_t> more = runs(1);
    damaged.insert(damaged.end(), more.begin(), more.end());
    damaged[at] = 20;
    damaged[at + 1] = 0;
    roster({{"Doe, Ann", "DOEA"}, {"Roe, Bob", "ROEB"}});
    log("DOEA", damaged);
    log("ROEB", runs(3));
    const std::map<std::string, std::string> env = {{"C", "SCI"}, {"D", "SMITH"}, {"ID", "root"}};
    const tovtest::run_result r = run(env, "Esc", {"--export", "out"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "tovreprt: The log file for Ann Doe is damaged. Please delete this file.\n");
    const std::string doe = tovtest::read_text((root / "out" / "parents" / "DOEA____.__.txt").string());
    EXPECT_NE(doe.find("STUDENT: Ann Doe"), std::string::npos);
    EXPECT_NE(doe.find("Math Blaster"), std::string::npos) << "the run before the damage";
    EXPECT_NE(tovtest::read_text((root / "out" / "parents" / "ROEB____.__.txt").string()).find("Bob Roe"),
              std::string::npos);
    // The runs are of 1988: none today, and Doe's log is read only to the
    // damage there too.
    const tovtest::run_result today = run(env, "", {"--export", "today", "--period", "today"});
    EXPECT_EQ(today.exit_code, 2) << today.err;
    EXPECT_EQ(today.err,
              "tovreprt: Log file for Ann Doe is damaged. Please delete this file.\n"
              "tovreprt: The log file for Ann Doe is damaged. Please delete this file.\n");
    EXPECT_FALSE(fs::exists(root / "today" / "parents" / "ROEB____.__.txt"));
    EXPECT_TRUE(fs::exists(root / "today" / "roster.txt"));
}

}  // namespace
}  // namespace logreview
