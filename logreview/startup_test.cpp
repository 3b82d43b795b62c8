/*
 * Tests start-up at two levels. The command line and date functions are called directly, while the
 * StartupRun cases start the whole program with a chosen environment and key script and then
 * compare its exit code and captured screens. Frames come in the order they were shown, so a box
 * is looked for in the first frame and its removal or the closing notice in the second.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "logreview/startup.h"
#include "logreview/class_tree_test.h"

namespace logreview {

namespace {

// A two-character mark argument must keep the default third mark, and the fourth character of
// "*o.Z" must be ignored.
TEST(CommandLine, DefaultsAndReplacements) {
    struct {
        std::vector<const char*> argv;
        const char* directory;
        const char* marks;
    } cases[] = {
        {{"tovreprt"}, "T:", "X/-"},
        {{"tovreprt", "H:\\DATA\\"}, "H:\\DATA\\", "X/-"},
        {{"tovreprt", "T:", "AB"}, "T:", "AB-"},
        {{"tovreprt", "T:", "*o.Z"}, "T:", "*o."},
    };
    for (const auto& c : cases) {
        startup_info info{};
        parse_command_line(static_cast<int>(c.argv.size()), c.argv.data(), &info);
        EXPECT_STREQ(info.data_directory, c.directory);
        EXPECT_EQ(std::string(info.grid_marks, 3), c.marks);
    }
    // A directory of 100 characters has to be cut to 64, not rejected.
    std::string long_dir(100, 'D');
    const char* argv[] = {"tovreprt", long_dir.c_str()};
    startup_info info{};
    parse_command_line(2, argv, &info);
    EXPECT_EQ(std::strlen(info.data_directory), 64u);
}

// Both sides of the month range are tried, 0 and 13, and the day and year must still follow the
// placeholder.
TEST(RunDateText, MonthNamesAndOutOfRange) {
    EXPECT_EQ(run_date_text(1988, 1, 5), "January 5, 1988");
    EXPECT_EQ(run_date_text(2026, 12, 22), "December 22, 2026");
    EXPECT_EQ(run_date_text(1987, 13, 1), "????? 1, 1987");
    EXPECT_EQ(run_date_text(1987, 0, 31), "????? 31, 1987");
}

using StartupRun = logreview_test::ClassTreeRun;

// Rows 9 to 16 of the screen; the rows above stay empty.
const std::string environment_box = std::string(8, '\n') +
    "                           ╔═══════════════════════╗\n"
    "                           ║   ENVIRONMENT ERROR   ║\n"
    "                           ║                       ║\n"
    "                           ║   Teacher or class    ║\n"
    "                           ║   id missing.         ║\n"
    "                           ║                       ║\n"
    "                           ║    [Esc]=Continue.    ║\n"
    "                           ╚═══════════════════════╝\n";

// Ids end up in a path, so one that climbs out of the class tree or runs to eleven characters must
// get the same box as a missing one.
TEST_F(StartupRun, MissingOrUnsafeEnvironmentShowsEnvironmentError) {
    std::map<std::string, std::string> cases[] = {
        {{"C", "SCI"}, {"D", "SMITH"}},                 // ID missing
        {{"D", "SMITH"}, {"ID", "root"}},               // C missing
        {{"C", "SCI"}, {"ID", "root"}},                 // D missing
        {{"C", "..\\..\\X"}, {"D", "SMITH"}, {"ID", "root"}},  // would leave the tree
        {{"C", "SCI"}, {"D", "TOOLONGNAME"}, {"ID", "root"}},
    };
    for (const auto& env : cases) {
        tovtest::run_result r = run(env, "Esc");
        // An environment error ends with 0, unlike a missing item file, which ends with 1.
        EXPECT_EQ(r.exit_code, 0);
        ASSERT_EQ(r.frames.size(), 2u);
        EXPECT_EQ(r.frames[0].kind, "key-wait");
        EXPECT_EQ(tovtest::screen(r.frames[0]), environment_box);
        // Rows and columns count from 1: eight empty rows and 27 blanks put the box's upper left
        // corner at row 9, column 28.
        EXPECT_EQ(tovtest::attribute(r.frames[0], 9, 28), 0x4F);
        // The box is removed after the key.
        EXPECT_EQ(tovtest::screen(r.frames[1]), "");
    }
}

// The ids are well formed here, so the environment check passes and the failure comes from the
// class having no item file.
TEST_F(StartupRun, MissingItemFileEndsWithCodeOne) {
    tovtest::run_result r = run({{"C", "NOPE"}, {"D", "SMITH"}, {"ID", "root"}}, "Esc");
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(tovtest::row(r.frames[0], 10), "                            ║      FILE ERROR      ║");
    EXPECT_EQ(tovtest::row(r.frames[0], 12), "                            ║   .ITM file could    ║");
    EXPECT_EQ(tovtest::row(r.frames[0], 13), "                            ║   not be opened...   ║");
    EXPECT_EQ(tovtest::row(r.frames[0], 15), "                            ║   [Esc]=Continue.    ║");
}

TEST_F(StartupRun, ErrorBoxWaitsForAnyKey) {
    // Without a key the program stays at its box; the script ends the run.
    tovtest::run_result r = run({{"C", "NOPE"}, {"D", "SMITH"}, {"ID", "root"}}, "");
    // The single frame shows that the program got no further than the box before the script ran
    // out.
    EXPECT_EQ(r.exit_code, 124);
    ASSERT_EQ(r.frames.size(), 1u);
    // A key other than Esc must dismiss the box too, although its text names Esc alone.
    r = run({{"C", "NOPE"}, {"D", "SMITH"}, {"ID", "root"}}, "=y");
    EXPECT_EQ(r.exit_code, 1);
}

TEST_F(StartupRun, GoodStartReachesTheMenuAndEndsWithPleaseWaitNotice) {
    // The ids are given in lower case here, so this run also shows that the class is found
    // whatever their case.
    tovtest::run_result r = run({{"C", "sci"}, {"D", "smith"}, {"ID", "root"}}, "Esc");
    EXPECT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(tovtest::text_at(r.frames[0], 2, 33, 15), "Grade 5 Science");
    EXPECT_EQ(tovtest::text_at(r.frames[0], 3, 29, 23), "Class Reporting Options");
    // The last frame is taken at exit, which shows that the notice is left on the screen when the
    // program ends.
    EXPECT_EQ(r.frames[1].kind, "exit");
    EXPECT_EQ(tovtest::text_at(r.frames[1], 13, 29, 23), "║   Please wait...    ║");
    EXPECT_EQ(tovtest::attribute(r.frames[1], 13, 29), 0x30);
}

TEST_F(StartupRun, WithoutTerminalOrScriptRefusesToStart) {
    // The options are filled in by hand because this run needs scripting off; TOV_DRIVE_T still
    // points drive T at the fixture's tree.
    tovtest::run_options o;
    o.program = std::string(TOV_BIN_DIR) + "/tovreprt";
    o.scripted = false;
    o.env = {{"C", "SCI"}, {"D", "SMITH"}, {"ID", "root"}, {"TOV_DRIVE_T", root.string()}};
    tovtest::run_result r = tovtest::run_program(o);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("terminal"), std::string::npos);
    // The refusal must be a single line on the error stream.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

}  // namespace

}  // namespace logreview
