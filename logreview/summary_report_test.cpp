// The activities-mastered and class summary reports as a teacher meets
// them: the program run in scripted mode on a small class tree with summary
// files, through the main menu (item 2 is two keys away: Down, F10).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "formats/roster.h"
#include "formats/summary_builder.h"
#include "tests/support/full_disk.h"
#include "tests/support/program_run.h"
#include "tests/support/report_check.h"
#include "tests/support/scratch_dir.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;
using namespace formats;

// Each key word is one key press, and the runs below count frames by it: frame 0 is the screen
// before the first key and frame k the one after key k. These two keys therefore put the program
// list in frame 2, and the four of summary_menu put it in frame 4.
const std::string mastered_menu = "Down F10 ";
const std::string summary_menu = "Down Down Down F10 ";

// Gives each test a fresh class tree: the class directory with its title and a roster of two
// students, and HOME, which the program sees as drive H. Tests add summary files with summary()
// and then call run() with the keys to press. The class directory is also the working directory.
class SummaryReportRun : public ::testing::Test {
protected:
    tovtest::scratch_dir scratch{"tovreprt-summary"};
    fs::path root = scratch.path();
    fs::path class_dir;
    void SetUp() override {
        class_dir = root / "CLASSES" / "SMITH___.__" / "SCI";
        fs::create_directories(class_dir);
        fs::create_directories(root / "HOME");
        // The report headings show just "Grade 5 Science": the two leading bytes and everything
        // from the "^" on stay out of them.
        std::ofstream(class_dir / "SCI.ITM", std::ios::binary) << "\x01\x02Grade 5 Science^rest";
        std::vector<std::uint8_t> roster;
        // A record holds the name, the user ID and a menu path. The reports add the teacher to
        // these two, so their grids have three students.
        encode_roster_record({"Doe, Ann", "ANN", "\\MENUS\\ANN"}, &roster);
        encode_roster_record({"Roe, Bob", "BOB", "\\MENUS\\BOB"}, &roster);
        write(class_dir / "SCI.USE", roster);
    }

    // Opening the stream empties an existing file, so a test can call this again to replace the
    // roster written by SetUp.
    static void write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    }
    // The summary's users are ANN and BOB in this order, and results refer to them by index, 0 and
    // 1. Without a lesson argument the file has unit 1, Fractions, with lesson 1, Halves.
    void summary(const std::string& file, const std::string& title, std::vector<summary_lesson> lessons = {
                                                                          lesson_of(1, "Fractions", 1, "Halves")}) {
        write(class_dir / file, summary_bytes(title, {"ANN", "BOB"}, lessons));
    }
    // A uid of 0 or more runs the program as that user. The default of -1 is passed on when the
    // test does not care who runs it.
    tovtest::run_result run(const std::string& keys, int uid = -1) {
        tovtest::run_options o = options(keys);
        o.uid = uid;
        return tovtest::run_program(o);
    }
    // Kept apart from run() for tests that change the options before starting the program.
    // TOV_TODAY fixes the date, so the headings can be compared with December 21, 1987.
    tovtest::run_options options(const std::string& keys) {
        tovtest::run_options o;
        o.program = std::string(TOV_BIN_DIR) + "/tovreprt";
        // An unknown login: the teacher's name is empty and the teacher's
        // entry sorts first.
        o.env = {{"C", "SCI"}, {"D", "SMITH___.__"}, {"ID", "no-such-login-tov"}, {"TOV_DRIVE_T", root.string()},
                 {"TOV_DRIVE_H", (root / "HOME").string()}, {"TOV_TODAY", "19871221"}};
        o.keys = keys;
        o.cwd = class_dir.string();
        return o;
    }
};

// The row (1-based) whose text contains `text`, or 0.
int row_of(const tovtest::frame& f, const std::string& text) {
    // A text-mode screen of 25 rows, counted from 1, which leaves 0 free to mean not found.
    for (int r = 1; r <= 25; ++r) {
        if (tovtest::row(f, r).find(text) != std::string::npos) return r;
    }
    return 0;
}

// In plain byte order ALPHA2 would come before Alpha, as "L" sorts before "l". Without regard to
// case Alpha is the shorter of two equal beginnings and comes first, then ALPHA2, then beta.
TEST_F(SummaryReportRun, ProgramsListedByTitleWithoutRegardToCase) {
    summary("B.SUM", "beta");
    summary("A.SUM", "Alpha");
    summary("C.SUM", "ALPHA2");
    const tovtest::run_result r = run(mastered_menu + "Esc Esc");
    EXPECT_EQ(r.exit_code, 0);
    const tovtest::frame& list = r.frames.at(2);
    EXPECT_NE(row_of(list, "Activities Mastered/Completed Report - Program Selection"), 0);
    EXPECT_NE(row_of(list, "Programs Run"), 0);
    EXPECT_NE(row_of(list, "[F1]=Help  [F10]=Investigate Highlighted Program  [Esc]=Exit"), 0);
    // The border character in front ties the match to the start of a list line, so a title
    // elsewhere on the screen does not count.
    const int alpha = row_of(list, "│Alpha "), alpha2 = row_of(list, "│ALPHA2"), beta = row_of(list, "│beta");
    ASSERT_NE(alpha, 0) << tovtest::screen(list);
    EXPECT_EQ(alpha2, alpha + 1);
    EXPECT_EQ(beta, alpha + 2);
    EXPECT_EQ(tovtest::attribute(list, alpha, 3), 0x07);  // the first is highlighted
    EXPECT_NE(row_of(list, "Highlighted Item 1 of 3"), 0);
}

// Frame 4 is the notice. Enter and F10 leave it standing in frames 5 and 6, the first Esc brings
// the main menu in frame 7, and the second ends the program.
TEST_F(SummaryReportRun, WithoutSummariesOnlyEscLeavesTheNotice) {
    const tovtest::run_result r = run(summary_menu + "Enter F10 Esc Esc");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_GE(r.frames.size(), 6u);
    for (int k = 4; k <= 6; ++k) {
        const int at = row_of(r.frames[k], "║   No Program        ║");
        ASSERT_NE(at, 0) << tovtest::screen(r.frames[k]);
        EXPECT_NE(tovtest::row(r.frames[k], at + 1).find("║   information       ║"), std::string::npos);
        EXPECT_NE(tovtest::row(r.frames[k], at + 2).find("║   found             ║"), std::string::npos);
    }
    // A beep is recorded with the frame that was on the screen when the key was pressed, so the
    // one for Enter belongs to frame 4 and the one for F10 to frame 5.
    EXPECT_EQ(r.frames[4].beeps, std::vector<std::string>{"beep 100 2"});
    EXPECT_EQ(r.frames[5].beeps, std::vector<std::string>{"beep 100 2"});
    // Back on the main menu.
    EXPECT_NE(row_of(r.frames[7], "Class Reporting Options"), 0);
}

// The frames (by index) whose screen holds the text.
std::vector<std::size_t> frames_with(const tovtest::run_result& r, const std::string& text) {
    std::vector<std::size_t> found;
    // Indices come out in rising order, so entry 0 belongs to the first visit to the list and
    // entry 1 to the second.
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        if (row_of(r.frames[i], text) != 0) found.push_back(i);
    }
    return found;
}

TEST_F(SummaryReportRun, SummariesOfAnotherUserAreReadAndTheUnreadableOnesNamedOnce) {
    // tovtally ran as another user: the teacher may read its summaries but
    // not write them. One summary the teacher may not read at all, one empty.
    summary("A.SUM", "Alpha");
    summary("B.SUM", "Beta");
    summary("LOCKED.SUM", "Locked");
    write(class_dir / "EMPTY.SUM", {});
    // A negative number means that no other user can be switched to. The files are then the
    // teacher's own, and mode 0444 takes the write permission away instead.
    const int teacher = tovtest::unprivileged_user();
    for (const char* name : {"A.SUM", "B.SUM", "EMPTY.SUM"}) {
        // Run as root the files are root's, so a mode of rw-r--r-- keeps the
        // teacher from writing; otherwise they are the teacher's own.
        fs::permissions(class_dir / name, teacher >= 0 ? fs::perms(0644) : fs::perms(0444));
    }
    // With no permission bits even the owner cannot open the file, so it is unreadable in both
    // set-ups.
    fs::permissions(class_dir / "LOCKED.SUM", fs::perms::none);
    // The other user must be able to pass through the root directory to reach the class directory.
    fs::permissions(root, fs::perms(0755));
    // Two boxes, the list, Alpha's units and back, out to the menu; then the
    // list once more: the boxes come again, once each.
    const std::string keys = summary_menu + "Esc Esc F10 Esc Esc " + summary_menu + "Esc Esc Esc Esc";
    const tovtest::run_result r = run(keys, teacher);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::vector<std::size_t> empty = frames_with(r, "EMPTY.SUM could");
    const std::vector<std::size_t> locked = frames_with(r, "LOCKED.SUM could");
    // Two visits to the list, so two boxes for each file. A third would mean that a file was named
    // twice in one visit.
    ASSERT_EQ(empty.size(), 2u) << tovtest::screen(r.frames.at(4));
    ASSERT_EQ(locked.size(), 2u) << tovtest::screen(r.frames.at(empty.at(0) + 1));
    for (int pass = 0; pass < 2; ++pass) {
        const tovtest::frame& box = r.frames[empty[pass]];
        EXPECT_NE(row_of(box, "FILE ERROR"), 0);
        EXPECT_NE(row_of(box, "Summary file"), 0);
        EXPECT_NE(row_of(box, "[Esc]=Continue"), 0);
        // Closing the box for EMPTY.SUM leads straight to the one for LOCKED.SUM. In the first
        // pass these are frames 4 and 5, the list is frame 6 and Alpha's units are frame 7.
        EXPECT_EQ(locked[pass], empty[pass] + 1);
        // Then the list of the two others.
        const tovtest::frame& list = r.frames[locked[pass] + 1];
        EXPECT_NE(row_of(list, "│Alpha"), 0) << tovtest::screen(list);
        EXPECT_NE(row_of(list, "│Beta"), 0);
        EXPECT_EQ(row_of(list, "Locked"), 0);
        EXPECT_NE(row_of(list, "Highlighted Item 1 of 2"), 0);
    }
    // Alpha, opened for its units, too.
    EXPECT_NE(row_of(r.frames.at(locked[0] + 2), "PROGRAM: Alpha"), 0) << tovtest::screen(r.frames.at(locked[0] + 2));
    EXPECT_TRUE(frames_with(r, "No Program").empty());
}

// Five lessons make four units. Lessons 1 and 2 share number and name and go together, while
// Decimals, also numbered 1, stays a unit of its own. Id 0x0142 is listed as "B", the character of
// its low byte 0x42, and null names get a text in their place.
TEST_F(SummaryReportRun, UnitsGroupedAndNamedAsTheFileHasThem) {
    summary("MATH.SUM", "Math Facts",
            {lesson_of(1, "Fractions", 1, "Halves"), lesson_of(1, "Fractions", 2, "Thirds"),
             lesson_of(1, "Decimals", 3, "Tenths"), lesson_of(0x0142, "Shapes", 4, "Squares"),
             lesson_of(7, nullptr, 5, nullptr)});
    // Frame 4 is the program list, 5 the units, 6 the lessons of Fractions and 7 the units again.
    // Four Downs follow on a list of four, so the last one must leave the highlight on unit 7, and
    // F10 opens that in frame 12.
    const tovtest::run_result r = run(summary_menu + "F10 F10 Esc Down Down Down Down F10 Esc Esc Esc Esc");
    const tovtest::frame& units = r.frames.at(5);
    EXPECT_NE(row_of(units, "Class Summary Report - Unit Selection"), 0);
    EXPECT_NE(row_of(units, "PROGRAM: Math Facts"), 0);
    const int first = row_of(units, "│1 : Fractions");
    ASSERT_NE(first, 0) << tovtest::screen(units);
    EXPECT_EQ(row_of(units, "│1 : Decimals"), first + 1);
    EXPECT_EQ(row_of(units, "│B : Shapes"), first + 2);
    EXPECT_EQ(row_of(units, "│7 : Unit not named"), first + 3);
    EXPECT_NE(row_of(units, "Highlighted Item 1 of 4"), 0);

    const tovtest::frame& lessons = r.frames.at(6);
    EXPECT_NE(row_of(lessons, "Class Summary Report - Lesson Selection"), 0);
    // The ten blanks between title and UNIT are the ones lesson_level puts into its second heading
    // line.
    EXPECT_NE(row_of(lessons, "PROGRAM: Math Facts          UNIT: 1 - Fractions"), 0);
    EXPECT_NE(row_of(lessons, "│1 : Halves"), 0);
    EXPECT_NE(row_of(lessons, "│2 : Thirds"), 0);
    EXPECT_NE(row_of(lessons, "[F10]=Investigate Highlighted Lesson"), 0);

    // Esc goes back one level, to the unit list with its highlight kept.
    EXPECT_NE(row_of(r.frames.at(7), "Units Run"), 0);
    const tovtest::frame& unnamed = r.frames.at(12);
    EXPECT_NE(row_of(unnamed, "UNIT: 7 - Unit not named"), 0) << tovtest::screen(unnamed);
    EXPECT_NE(row_of(unnamed, "│5 : Lesson not named"), 0);
}

// The list starts on Program 01, so 24 Downs reach Program 25. F10 opens its units and the first
// Esc comes back to the program list, which must show the same program highlighted.
TEST_F(SummaryReportRun, TheProgramChosenLastIsHighlightedOnTheEighteenthRow) {
    for (int i = 1; i <= 30; ++i) {
        char name[16], title[16];
        std::snprintf(name, sizeof name, "P%02d.SUM", i);
        std::snprintf(title, sizeof title, "Program %02d", i);
        summary(name, title);
    }
    std::string keys = mastered_menu;
    for (int i = 0; i < 24; ++i) keys += "Down ";
    keys += "F10 Esc Esc Esc";
    const tovtest::run_result r = run(keys);
    // Counted from the end: the last frame follows the Esc that leaves the program, the one before
    // it is the main menu, and the third from last is the list opened again.
    const tovtest::frame& again = r.frames.at(r.frames.size() - 3);
    const int first_row = row_of(again, "Programs Run") + 1;
    // Row 18 of the list is 17 below the first, so Program 08 stands at the top.
    EXPECT_EQ(row_of(again, "│Program 25"), first_row + 17) << tovtest::screen(again);
    EXPECT_EQ(tovtest::attribute(again, first_row + 17, 3), 0x07);
    EXPECT_NE(row_of(again, "Highlighted Item 25 of 30"), 0);
}

// The first student masters the odd-numbered activities and has 90 and 12 seconds in each. The
// second masters none and has 40 and 65 seconds. Grids built from this show X and / in turn for
// Ann, and / throughout for Bob.
std::vector<summary_activity> activities(int n) {
    std::vector<summary_activity> acts;
    for (int j = 1; j <= n; ++j) {
        // The number is stored in one byte, so n may not go beyond 255; the tests use at most 40.
        acts.push_back(activity_of(static_cast<std::uint8_t>(j), 0, "Task",
                                   {result_of(0, j % 2 == 1, 1, 90, 1, 12), result_of(1, false, 1, 40, 0, 65)}));
    }
    return acts;
}

// Forty activities are stored, more than the report takes in: its line count of 39 leaves room for
// 34 of them beside three students and two legend heads.
TEST_F(SummaryReportRun, MasteredReportShowsItsHeadingsAndCountsItsLines) {
    summary("MATH.SUM", "Math Facts", {lesson_of(1, "Fractions", 3, "Halves", activities(40))});
    // Each F10 goes one level deeper: frame 2 holds the programs, 3 the units, 4 the lessons and 5
    // the report. Five Escs then lead back through the lists and the main menu and out.
    const tovtest::run_result r = run(mastered_menu + "F10 F10 F10 Esc Esc Esc Esc Esc");
    const tovtest::frame& report = r.frames.at(5);
    EXPECT_EQ(tovtest::row(report, 1), "        Activities Mastered/Completed Report          December 21, 1987");
    EXPECT_EQ(tovtest::row(report, 2),
              "CLASS: Grade 5 Science                  PROGRAM: Math Facts");
    EXPECT_EQ(tovtest::row(report, 3), "UNIT: 1 - Fractions                     LESSON: 3 - Halves");
    EXPECT_NE(row_of(report, "ACTIVITIES MASTERED/COMPLETED"), 0);
    EXPECT_NE(row_of(report, " STUDENT NAME                  1  2  3"), 0);
    EXPECT_NE(row_of(report, "[F1]=Help  [F3]=Print/Save  [Esc]=Exit"), 0);
    // Three students (the teacher among them), 34 activities and two legend
    // heads.
    EXPECT_NE(row_of(report, "Highlighted Item 1 of 39"), 0) << tovtest::screen(report);
    const int ann = row_of(report, "Doe, Ann");
    ASSERT_NE(ann, 0);
    // Activities 1 and 3 are mastered, 2 and 4 merely completed.
    EXPECT_NE(tovtest::row(report, ann).find("X  /  X  /"), std::string::npos);
    EXPECT_NE(tovtest::row(report, ann + 1).find("Roe, Bob"), std::string::npos);
    // Esc goes back to the lesson list.
    EXPECT_NE(row_of(r.frames.at(6), "Lessons Run"), 0);
}

// Same data as the mastered report, reached with two more menu keys, so the report is frame 7
// instead of 5.
TEST_F(SummaryReportRun, ClassSummaryReportScrollsWithoutHighlightOrCounter) {
    summary("MATH.SUM", "Math Facts", {lesson_of(1, "Fractions", 3, "Halves", activities(40))});
    const tovtest::run_result r = run(summary_menu + "F10 F10 F10 Esc Esc Esc Esc Esc");
    const tovtest::frame& report = r.frames.at(7);
    EXPECT_EQ(tovtest::row(report, 1), "                Class Summary Report          December 21, 1987");
    EXPECT_NE(row_of(report, "ACTIVITIES COMPLETED"), 0);
    EXPECT_NE(row_of(report, " STUDENT NAME                AVG.    1    2"), 0);
    EXPECT_EQ(row_of(report, "Highlighted Item"), 0);
    const int ann = row_of(report, "Doe, Ann");
    ASSERT_NE(ann, 0) << tovtest::screen(report);
    // A student takes several lines here, and the scores stand one below the name. The first 90 is
    // the average, the others belong to activities 1, 2 and 3.
    EXPECT_NE(tovtest::row(report, ann + 1).find("│                          S   90   90   90   90"), std::string::npos);
    // A highlighted line would have 0x07 at this column, as in the lists.
    EXPECT_EQ(tovtest::attribute(report, ann, 3), 0x17);
}

// One file fails at the roster and the other has a roster but no units, so the two runs into
// unit_level end in different boxes. After either of them the program list must come back.
TEST_F(SummaryReportRun, SummariesWithoutRosterOrLessonsSayWhatIsMissing) {
    std::vector<std::uint8_t> title_only = summary_bytes("Alpha", {}, {});
    // A readable title is enough for the program list, so the file is offered there and the fault
    // shows only when it is opened.
    title_only.resize(10);  // the title record alone
    write(class_dir / "A.SUM", title_only);
    summary("B.SUM", "Beta", {});
    const tovtest::run_result r = run(mastered_menu + "F10 Esc Down F10 Esc Esc Esc");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(row_of(r.frames.at(3), "Error finding"), 0) << tovtest::screen(r.frames.at(3));
    EXPECT_NE(row_of(r.frames.at(3), "Student"), 0);
    // The upper four bits of a text-mode attribute are the background colour, and 4 is red: the
    // box was shown with kind 'E'.
    EXPECT_EQ(tovtest::attribute(r.frames.at(3), row_of(r.frames.at(3), "Error finding"), 40) >> 4, 4);
    EXPECT_NE(row_of(r.frames.at(4), "Programs Run"), 0);  // back to the program list
    // Frame 5 is the highlight moved down to Beta, and frame 6 is what F10 shows for it.
    EXPECT_NE(row_of(r.frames.at(6), "No Unit"), 0) << tovtest::screen(r.frames.at(6));
    EXPECT_NE(row_of(r.frames.at(7), "│Beta"), 0);
}

// The class summary uses the even-numbered help files, 2 for the programs and 6 for the lessons.
// They are put in the class directory, where the program runs. F1 is pressed on the program list
// for frame 5 and on the lesson list for frame 9.
TEST_F(SummaryReportRun, EachListShowsItsOwnHelp) {
    summary("MATH.SUM", "Math Facts");
    std::ofstream(class_dir / "TOVRPRT2.HLP") << "$tPROGRAM HELP$tThe programs.$b[Esc]=Exit Help$b";
    std::ofstream(class_dir / "TOVRPRT6.HLP") << "$tLESSON HELP$tThe lessons.$b[Esc]=Exit Help$b";
    const tovtest::run_result r = run(summary_menu + "F1 Esc F10 F10 F1 Esc Esc Esc Esc Esc");
    EXPECT_NE(row_of(r.frames.at(5), "PROGRAM HELP"), 0) << tovtest::screen(r.frames.at(5));
    EXPECT_EQ(row_of(r.frames.at(6), "PROGRAM HELP"), 0);
    EXPECT_NE(row_of(r.frames.at(9), "LESSON HELP"), 0) << tovtest::screen(r.frames.at(9));
}

std::string file_text(const fs::path& path) { return tovtest::read_text(path.string()); }

// Two Downs move the highlight from the teacher past Ann to Bob. After F3 the keys choose saving
// to a file and type its name; drive H is the HOME directory, so the file is found there.
TEST_F(SummaryReportRun, SavedReportHasTheEightHeaderLinesAndComesBackWhereItWas) {
    summary("MATH.SUM", "Math Facts", {lesson_of(1, "Fractions", 3, "Halves", activities(2))});
    const tovtest::run_result r =
        run(mastered_menu + "F10 F10 F10 Down Down F3 Right F10 =H:\\GRID.TXT F10 Esc Esc Esc Esc Esc Esc Esc");
    EXPECT_EQ(r.exit_code, 0);
    // A string of its own, because a hex escape in a literal takes in all hex digits that follow:
    // written in one piece, the 1 of "1 : Task" would become part of the escape.
    const std::string legend(1, '\xFF');
    // The teacher is the line without a name, with a dash for each activity not done. Legend lines
    // keep their leading 0xFF bytes in the file.
    const std::string expected =
        "Activities Mastered/Completed Report          December 21, 1987       Page 1\r\n"
        "\r\n"
        "CLASS: Grade 5 Science                  PROGRAM: Math Facts                     \r\n"
        "UNIT: 1 - Fractions                     LESSON: 3 - Halves                      \r\n"
        "\r\n"
        "                                         ACTIVITIES MASTERED/COMPLETED       \r\n"
        "STUDENT NAME                  1  2\r\n"
        "\r\n"
        "                              -  -\r\n"
        "Doe, Ann                      X  /\r\n"
        "Roe, Bob                      /  /\r\n" +
        legend + "\r\n" + legend + "LEGEND\r\n" + legend + legend + "1 : Task\r\n" + legend + legend +
        "2 : Task\r\n"
        "\r\n";
    EXPECT_EQ(file_text(root / "HOME" / "GRID.TXT"), expected);
    // Esc on the choice brings the report back with the same line highlighted.
    const tovtest::frame& back = r.frames.at(r.frames.size() - 6);
    // Three students, two legend heads and two activities make the 7, and Bob is the third line.
    EXPECT_NE(row_of(back, "Highlighted Item 3 of 7"), 0) << tovtest::screen(back);
    EXPECT_EQ(tovtest::attribute(back, row_of(back, "Roe, Bob"), 3), 0x07);
}

// The name's ending decides what is written: the bare grid, with no page headings or legend. The
// second save uses a small ".csv" to show that case does not matter.
TEST_F(SummaryReportRun, ReportsSavedUnderACsvNameAreTheirGrid) {
    summary("MATH.SUM", "Math Facts", {lesson_of(1, "Fractions", 3, "Halves", activities(2))});
    run(mastered_menu + "F10 F10 F10 F3 Right F10 =H:\\GRID.CSV F10 Esc Esc Esc Esc Esc Esc Esc");
    // Names with a comma are quoted. The teacher keeps a row, with an empty name, so the rows
    // match the student lines of the report.
    EXPECT_EQ(file_text(root / "HOME" / "GRID.CSV"),
              "Student,User ID,1,2\r\n"
              ",SMITH,-,-\r\n"
              "\"Doe, Ann\",ANN,X,/\r\n"
              "\"Roe, Bob\",BOB,/,/\r\n");
    run(summary_menu + "F10 F10 F10 F3 Right F10 =H:\\sums.csv F10 Esc Esc Esc Esc Esc Esc Esc");
    // Four rows for a student, one for each value. The 65 seconds stored for Bob come out as 1:05,
    // and the teacher, without results, has empty cells rather than zeros.
    EXPECT_EQ(file_text(root / "HOME" / "sums.csv"),
              "Student,User ID,Value,1,2,Average\r\n"
              ",SMITH,A,,,\r\n"
              ",SMITH,S,,,\r\n"
              ",SMITH,T,,,\r\n"
              ",SMITH,H,,,\r\n"
              "\"Doe, Ann\",ANN,A,1,1,1\r\n"
              "\"Doe, Ann\",ANN,S,90,90,90\r\n"
              "\"Doe, Ann\",ANN,T,0:12,0:12,0:12\r\n"
              "\"Doe, Ann\",ANN,H,1,1,1\r\n"
              "\"Roe, Bob\",BOB,A,1,1,1\r\n"
              "\"Roe, Bob\",BOB,S,40,40,40\r\n"
              "\"Roe, Bob\",BOB,T,1:05,1:05,1:05\r\n"
              "\"Roe, Bob\",BOB,H,0,0,0\r\n");
}

// A student whose name holds a comma, quotes, "&", "<" and a code page 437
// letter (0x81, u with diaeresis), in a program whose title holds "&".
const char odd_name[] = "M\x81ller, \"Max\" & <Co>";
// The code page 437 byte 0x81 becomes the two UTF-8 bytes C3 BC, and quotes, "&" and the angle
// brackets become entities.
const char odd_name_html[] = "M\xC3\xBCller, &quot;Max&quot; &amp; &lt;Co&gt;";

// The CSV serves as the reference: the other formats are read back and compared with the CSV saved
// by the same keys. The odd name and title pass through the escaping of each format on the way.
TEST_F(SummaryReportRun, GridsSavedAsXlsxJsonAndHtmlHoldTheCsvCells) {
    std::vector<std::uint8_t> roster;
    encode_roster_record({odd_name, "ANN", "\\MENUS\\ANN"}, &roster);
    encode_roster_record({"Roe, Bob", "BOB", "\\MENUS\\BOB"}, &roster);
    write(class_dir / "SCI.USE", roster);
    summary("MATH.SUM", "Math & Facts", {lesson_of(1, "Fractions", 3, "Halves", activities(2))});
    const fs::path home = root / "HOME";
    for (const auto& [menu, kind] : {std::pair{mastered_menu, "mastered"}, {summary_menu, "summary"}}) {
        // Endings in mixed case must work as well, and .htm has to give the same page as .HTML.
        for (const char* name : {"GRID.CSV", "GRID.xlsx", "GRID.Json", "GRID.HTML", "GRID.htm", "GRID.TXT"}) {
            run(menu + "F10 F10 F10 F3 Right F10 =H:\\" + name + " F10 Esc Esc Esc Esc Esc Esc Esc");
        }
        const std::string csv = (home / "GRID.CSV").string();
        std::string out = tovtest::report_check(std::string("table ") + kind + " " + csv + " " + (home / "GRID.xlsx").string());
        EXPECT_TRUE(tovtest::report_check_passed(out)) << kind << ": " << out;
        EXPECT_NE(out.find("sheet=Halves\n"), std::string::npos) << out;
        // The subject joins class, program, unit and lesson, with the "&" of the title back as a
        // plain character.
        EXPECT_NE(out.find("subject=class: Grade 5 Science, program: Math & Facts, unit: 1 - Fractions, lesson: 3 - Halves\n"),
                  std::string::npos) << out;
        out = tovtest::report_check(std::string("table ") + kind + " " + csv + " " + (home / "GRID.Json").string());
        EXPECT_TRUE(tovtest::report_check_passed(out)) << kind << ": " << out;
        EXPECT_NE(out.find("run_date=December 21, 1987\n"), std::string::npos) << out;
        // Every student row of the CSV is a row of the page's table.
        const std::string csv_text = file_text(csv);
        // One line is taken off for the column headings. That leaves 3 rows for the mastered grid
        // and 12, four for each of three students, for the summary.
        const auto csv_rows = std::count(csv_text.begin(), csv_text.end(), '\n') - 1;
        out = tovtest::report_check("html " + (home / "GRID.HTML").string());
        EXPECT_EQ(out, "rows=" + std::to_string(csv_rows) + "\nok\n") << kind;
        const std::string html = file_text(home / "GRID.HTML");
        EXPECT_EQ(file_text(home / "GRID.htm"), html);
        EXPECT_NE(html.find(odd_name_html), std::string::npos) << html;
        // The saved page must stand alone, with no script and nothing fetched through a src
        // attribute.
        EXPECT_EQ(html.find("<script"), std::string::npos);
        EXPECT_EQ(html.find("src="), std::string::npos);
        // The class summary's chart: a bar per activity, 90 and 40 on average.
        EXPECT_EQ(std::string(kind) == "summary", html.find("<title>1: 65</title>") != std::string::npos) << html;
        // Doe is the only one who mastered activity 1.
        EXPECT_EQ(std::string(kind) == "mastered", html.find("<td class=\"mastered\">X</td>") != std::string::npos);
    }
}

// The pages a saved text report has: its "Page N" header lines.
long printed_pages(const std::string& text) {
    long pages = 0;
    // Moving on by one after a match keeps the search from finding the same place again.
    for (std::size_t at = 0; (at = text.find("Page ", at)) != std::string::npos; ++at) ++pages;
    return pages;
}

TEST_F(SummaryReportRun, GridPagesOpenedInABrowserPrintAsTheReportPrints) {
    if (!tovtest::browser_tests_in_this_build())
        GTEST_SKIP() << "The browser does not open the saved page in the sanitizer build.";
    // 58 students and the teacher: the mastered grid on two pages, the
    // summary on six.
    std::vector<std::uint8_t> roster;
    encode_roster_record({"Doe, Ann", "ANN", "\\MENUS\\ANN"}, &roster);
    encode_roster_record({"Roe, Bob", "BOB", "\\MENUS\\BOB"}, &roster);
    // The loop adds 56 pupils to Ann and Bob, with IDs P10 to P65. They have no results in the
    // summary but must still get their rows.
    for (int i = 0; i < 56; ++i) {
        const std::string id = "P" + std::to_string(10 + i);
        encode_roster_record({"Pupil, No " + std::to_string(10 + i), id, "\\MENUS\\" + id}, &roster);
    }
    write(class_dir / "SCI.USE", roster);
    summary("MATH.SUM", "Math Facts", {lesson_of(1, "Fractions", 3, "Halves", activities(2))});
    const fs::path home = root / "HOME";
    // The class summary ends with its chart on a page of its own, as its PDF.
    const struct {
        // rows is the number of student rows expected in the page: 59 for the mastered grid and 59
        // times 4, or 236, for the summary with its four values.
        std::string menu;
        int rows;
        long chart_pages;
    } grids[] = {{mastered_menu, 59, 0}, {summary_menu, 59 * 4, 1}};
    for (const auto& [menu, rows, chart_pages] : grids) {
        for (const char* name : {"GRID.HTML", "GRID.TXT"}) {
            run(menu + "F10 F10 F10 F3 Right F10 =H:\\" + name + " F10 Esc Esc Esc Esc Esc Esc Esc");
        }
        const std::string out = tovtest::report_check("browser " + (home / "GRID.HTML").string());
        // The checker answers with "skip:" at the start when the browser part cannot be done here,
        // and this is not counted as a failure.
        if (out.rfind("skip:", 0) == 0) GTEST_SKIP() << out;
        // The page count expected of the browser is taken from the text report saved in the same
        // run, so a change in page length moves both.
        const long pages = printed_pages(file_text(home / "GRID.TXT")) + chart_pages;
        // With a single page the comparison would say nothing about page breaks.
        EXPECT_GT(pages, 1);
        EXPECT_EQ(out, "rows=" + std::to_string(rows) + "\nblank=0\npages=" + std::to_string(pages) + "\nok\n");
    }
}

// A save that fails must keep the earlier file whole. The old directory gives the full disk its
// first content, and the after directory shows what was on it when the program had ended.
TEST_F(SummaryReportRun, ACsvXlsxJsonOrHtmlSaveOnAFullDiskLeavesTheOldFileAsItWas) {
    summary("MATH.SUM", "Math Facts", {lesson_of(1, "Fractions", 3, "Halves", activities(2))});
    for (const char* name : {"GRID.CSV", "GRID.XLSX", "GRID.JSON", "GRID.HTML"}) {
        const tovtest::scratch_dir old("tovreprt-old"), after("tovreprt-after");
        std::ofstream(old.path() + "/" + name, std::ios::binary) << "old grid\r\n";
        // One Esc more than a save that succeeds: the box of the full disk.
        tovtest::run_options o = options(summary_menu + "F10 F10 F10 F3 Right F10 =H:\\" + name +
                                         " F10 Esc Esc Esc Esc Esc Esc Esc Esc");
        const tovtest::run_result r =
            tovtest::run_on_full_disk(o, (root / "HOME").string(), old.path(), after.path());
        // Checked before anything else, so that a disk that could not be mounted is not mistaken
        // for a failure of the program.
        ASSERT_NE(r.exit_code, tovtest::full_disk_not_mounted) << r.err;
        EXPECT_EQ(r.exit_code, 0) << r.err;
        bool full = false;
        // The box may be in any frame, so all of them are searched and its whole text is compared.
        for (const tovtest::frame& f : r.frames) full = full || tovtest::box_text(f) == "The disk is full. [Esc]=Continue";
        EXPECT_TRUE(full) << name;
        EXPECT_EQ(file_text(fs::path(after.path()) / name), "old grid\r\n");
        // Exactly one entry is left, so no half-written or temporary file stays behind beside the
        // old one.
        EXPECT_EQ(std::distance(fs::directory_iterator(after.path()), fs::directory_iterator()), 1) << name;
    }
}

// A grid of 18 activities is too wide for normal print, so the line that is blank in a narrow
// report carries the byte 0x0F, which switches many dot-matrix printers to condensed type.
TEST_F(SummaryReportRun, EighteenActivitiesPrintCondensed) {
    summary("MATH.SUM", "Math Facts", {lesson_of(1, "Fractions", 3, "Halves", activities(18))});
    run(mastered_menu + "F10 F10 F10 F3 Right F10 =H:\\WIDE.TXT F10 Esc Esc Esc Esc Esc Esc Esc");
    const std::string saved = file_text(root / "HOME" / "WIDE.TXT");
    std::vector<std::string> lines;
    // Splits at CR LF, and the pairs themselves are left out, so the sizes below count printed
    // characters alone.
    for (std::size_t at = 0, end; (end = saved.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(saved.substr(at, end - at));
    ASSERT_GT(lines.size(), 7u);
    EXPECT_EQ(lines[4], "\x0F");
    // The number 18 ends above the mark at position 81 of the student lines.
    EXPECT_EQ(lines[6].size(), 82u);
}

// The demo as the README's command builds it: the demo class folded by
// tovtally in batch mode into summaries beside its logs, then both reports.
TEST(DemoSummaries, FoldedDemoClassShowsBothReports) {
    const tovtest::scratch_dir scratch("tovreprt-demo-summaries");
    const fs::path root = fs::path(scratch.path()) / "demo";  // made by tovdemo
    const std::string bin = TOV_BIN_DIR;
    // The end date is the day that TOV_TODAY sets for the reports further down.
    ASSERT_EQ(std::system((bin + "/tovdemo '" + root.string() + "' --end-date 19871221 >/dev/null").c_str()), 0);
    const fs::path class_dir = root / "server" / "CLASSES" / "SMITH___.__" / "TOVSCI";
    tovtest::run_options fold;
    fold.program = bin + "/tovtally";
    // Both arguments name the class directory, so logs are read there and summaries written there.
    // Each ends in a slash.
    fold.args = {class_dir.string() + "/", class_dir.string() + "/"};
    fold.scripted = false;
    const tovtest::run_result folded = tovtest::run_program(fold);
    EXPECT_EQ(folded.exit_code, 0);
    EXPECT_EQ(folded.err, "");
    bool logs = false;
    // Log files are recognised by the "@" that ends their names.
    for (const auto& e : fs::directory_iterator(class_dir)) logs = logs || e.path().string().back() == '@';
    EXPECT_TRUE(logs);  // the logs stay for the parent reports

    for (const std::string& menu : {mastered_menu, summary_menu}) {
        tovtest::run_options o;
        o.program = bin + "/tovreprt";
        o.env = {{"C", "TOVSCI"}, {"D", "SMITH___.__"}, {"ID", "no-such-login-tov"},
                 {"TOV_DRIVE_T", (root / "server").string()}, {"TOV_TODAY", "19871221"}};
        o.keys = menu + "F10 F10 F10 Esc Esc Esc Esc Esc";
        o.cwd = class_dir.string();
        const tovtest::run_result r = tovtest::run_program(o);
        EXPECT_EQ(r.exit_code, 0);
        // The last frame follows the fifth Esc, so the sixth from the end is the screen before the
        // first Esc, which is the report. Counting from the end fits both menus, though one needs
        // two more keys.
        const tovtest::frame& report = r.frames.at(r.frames.size() - 6);
        EXPECT_NE(row_of(report, menu == mastered_menu ? "ACTIVITIES MASTERED/COMPLETED" : "ACTIVITIES COMPLETED"), 0)
            << tovtest::screen(report);
        EXPECT_NE(row_of(report, "CLASS: "), 0);
    }
}

}  // namespace
}  // namespace logreview

namespace logreview {
namespace {

// The export's grid files: two units of one number and different names
// kept apart, the later one's files named with "~2"; a damaged summary is
// one line and exit code 2, the other summaries written all the same.
TEST_F(SummaryReportRun, ExportNamesLessonsOfOneNumberApart) {
    // Files are named unit-lesson. Fractions gives 1-1 and 1-2; Decimals is also unit 1 and has a
    // lesson 1, so its file would be 1-1 again and becomes 1-1~2.
    summary("MATH.SUM", "Math",
            {lesson_of(1, "Fractions", 1, "Halves"), lesson_of(1, "Fractions", 2, "Thirds"),
             lesson_of(1, "Decimals", 1, "Tenths")});
    // Seven bytes of 0xFF do not hold a readable roster, so the export meets the error that the
    // screen would show in a box and prints it after the file's name.
    write(class_dir / "BAD.SUM", std::vector<std::uint8_t>(7, 0xFF));
    tovtest::run_options o = options("");
    // With --export there are no keys to press, so the program runs without the script.
    o.scripted = false;
    o.args = {"--export", (root / "out").string(), "--format", "csv,txt"};
    const tovtest::run_result r = tovtest::run_program(o);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "tovreprt: BAD.SUM: Error finding Student information\n");
    // Each report kind has its own folder, and below it one named after the summary file. Both
    // must hold the same six files, two formats for each of three lessons.
    for (const char* folder : {"mastered", "summary"}) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root / "out" / folder / "MATH")) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"1-1.csv", "1-1.txt", "1-1~2.csv", "1-1~2.txt", "1-2.csv",
                                                   "1-2.txt"}));
        const fs::path dir = root / "out" / folder / "MATH";
        // The headings prove which lesson went into which file, as the names alone would also fit
        // if Halves and Tenths were exchanged.
        EXPECT_NE(tovtest::read_text(dir / "1-1.txt").find("LESSON: 1 - Halves"), std::string::npos);
        EXPECT_NE(tovtest::read_text(dir / "1-1~2.txt").find("LESSON: 1 - Tenths"), std::string::npos);
        EXPECT_NE(tovtest::read_text(dir / "1-2.txt").find("LESSON: 2 - Thirds"), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(root / "out" / "roster.txt"));
    // A summary that could not be read leaves no folder behind, not even an empty one.
    EXPECT_FALSE(fs::exists(root / "out" / "mastered" / "BAD"));
}

}  // namespace
}  // namespace logreview
