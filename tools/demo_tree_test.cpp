/*
 * Tests the demo class generator from end to end and its argument parser by itself. The tree tests
 * generate into a scratch directory, in this process or by running the built program, and then
 * compare files on disk with bytes the library functions return for the same options. That
 * comparison rests on the generator being deterministic: equal options and seed give equal logs.
 * The parser tests work on argument arrays alone and write no files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "formats/user_id.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"
#include "tools/demo_class.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so no test sees another's tree. `scratch` has to
// stay declared before `dir`, because members are initialised in that order and `dir` is built
// from its path.
struct DemoTree : ::testing::Test {
    tovtest::scratch_dir scratch{"tovdemo"};
    fs::path dir = fs::path(scratch.path()) / "tree";  // made by the generator
    fs::path class_dir() const { return dir / "server" / "CLASSES" / "SMITH___.__" / "TOVSCI"; }
};

TEST_F(DemoTree, WritesTheClassWhereTheDemoScriptLooks) {
    demo::demo_options o;
    o.students = 6;
    o.runs = 5;
    ASSERT_EQ(demo::generate_class(o, dir.string()), 0);
    EXPECT_TRUE(fs::is_directory(dir / "home"));
    // Drive H: holds only the teacher's menu batch file, a copy of his menu.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "home"), fs::directory_iterator()), 1);
    EXPECT_EQ(tovtest::read_bytes(dir / "home" / "SMITHG.BAT"),
              tovtest::read_bytes(dir / "server" / "TEACHERS" / "MENUS" / "SMITH___.__#"));
    EXPECT_EQ(tovtest::read_bytes(class_dir() / "TOVSCI.ITM"), demo::class_item_bytes(demo::demo_class_title));
    auto students = demo::demo_roster(o);
    EXPECT_EQ(tovtest::read_bytes(class_dir() / "TOVSCI.USE"), demo::roster_bytes(students));
    // Counting the names that end in '@' catches a surplus log, which the loop over the roster
    // below would not notice.
    int logs = 0;
    for (const auto& e : fs::directory_iterator(class_dir())) {
        logs += e.path().filename().string().back() == '@';
    }
    EXPECT_EQ(logs, 6);
    for (std::size_t i = 0; i < students.size(); ++i) {
        std::string stem = formats::user_file_stem(students[i].user_id);
        // The index must be the student's place in the roster, since it selects the random stream:
        // student 3 draws from part 1003.
        EXPECT_EQ(tovtest::read_bytes(class_dir() / (stem + "@")), demo::student_log_bytes(o, static_cast<int>(i)));
        EXPECT_TRUE(fs::exists(dir / "server" / "STUDENTS" / "MENUS" / (stem + "#")));
    }
    // The class menus carry the class variables and the description.
    std::vector<std::uint8_t> s_menu = tovtest::read_bytes(class_dir() / "S.MNU");
    std::string text(s_menu.begin(), s_menu.end());
    // Position 0 means that the menu must begin with these lines; the searches below accept their
    // text anywhere.
    EXPECT_EQ(text.find("SET T=SMITH___.__\r\nSET C=TOVSCI\r\n"), 0u);
    EXPECT_NE(text.find("TITLE:\xBA"), std::string::npos);
    EXPECT_NE(text.find("Grade 5 Science - Room 12"), std::string::npos);
    EXPECT_EQ(fs::file_size(dir / "server" / "ADMIN" / "CLASSIDS.TOV") % 58, 0u);
}

TEST_F(DemoTree, ReportsATargetThatCannotBeCreated) {
    fs::create_directories(dir);
    // A plain file takes the name the generator needs for a directory. The temporary stream closes
    // at the end of this statement, so the file is in place before the call.
    std::ofstream(dir / "server") << "a file in the way";
    std::string error;
    EXPECT_EQ(demo::generate_class({}, dir.string(), &error), 1);
    EXPECT_NE(error, "");
}

TEST_F(DemoTree, ProgramWritesTheTreeAndRefusesBadArguments) {
    const std::string bin = std::string(TOV_BIN_DIR) + "/tovdemo ";
    std::string cmd = bin + dir.string() + " --students 4 --runs 3 --programs 2 --seed 9 --shapes";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // These options must mirror the command line above, or the logs compared below would differ.
    demo::demo_options o;
    o.students = 4;
    o.runs = 3;
    o.programs = 2;
    o.seed = 9;
    o.shapes = demo::all_shapes();
    auto students = demo::demo_roster(o);
    ASSERT_EQ(students.size(), 4u);
    EXPECT_EQ(tovtest::read_bytes(class_dir() / formats::user_file_name(students[3].user_id, '@')),
              demo::student_log_bytes(o, 3));
    // One more student than the 499 the parser accepts. Only zero or nonzero is tested, as the
    // value std::system returns depends on the platform.
    std::string bad = bin + dir.string() + " --students 500 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

struct argument_case {
    std::vector<const char*> args;
    int result;
};

TEST(DemoArguments, ParsesOptionsAndRefusesNonsense) {
    // Several cases sit at a limit: 499 students pass and 500 fail, 29 February 1988 is a real
    // leap day, and month 13 is refused.
    const argument_case cases[] = {
        {{"d"}, 0},
        {{"d", "--students", "499", "--runs", "200", "--programs", "8", "--seed", "4294967295"}, 0},
        {{"d", "--grouped", "--no-menus", "--dense", "--no-item-scores", "--end-date", "19880229"}, 0},
        {{"d", "--shape", "past-midnight,long-titles"}, 0},
        {{"d", "--today", "20270102", "--wide-lessons"}, 0},
        {{"d", "--today", "2027010"}, 2},
        {{"d", "--today", "20270230x"}, 2},
        {{}, 2},
        {{"d", "e"}, 2},
        {{"d", "--students", "0"}, 2},
        {{"d", "--students", "500"}, 2},
        {{"d", "--students", "12x"}, 2},
        {{"d", "--programs", "9"}, 2},
        {{"d", "--runs"}, 2},
        {{"d", "--end-date", "19881301"}, 2},
        {{"d", "--shape", "past-midnight,nonsense"}, 2},
        {{"d", "--frobnicate"}, 2},
    };
    for (const argument_case& c : cases) {
        // The program name takes argv[0], so the empty case arrives with a count of 1 and no
        // directory.
        std::vector<const char*> argv = {"tovdemo"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        demo::demo_options o;
        std::string dir, error;
        int r = demo::parse_demo_arguments(static_cast<int>(argv.size()), argv.data(), o, dir, error);
        EXPECT_EQ(r, c.result) << (c.args.empty() ? "" : c.args.back()) << " " << error;
        // An error text must be there exactly when the arguments are refused.
        EXPECT_EQ(error.empty(), r == 0);
    }
}

TEST(DemoArguments, FillsTheOptions) {
    const char* argv[] = {"tovdemo", "out",       "--students", "30",       "--runs",   "7",
                          "--programs", "3",      "--seed",     "42",       "--grouped", "--end-date",
                          "19900105",  "--shape", "past-midnight,big-blocks", "--today", "19900108",
                          "--wide-lessons"};
    demo::demo_options o;
    std::string dir, error;
    // The 18 is the number of entries in `argv` and has to change with them.
    ASSERT_EQ(demo::parse_demo_arguments(18, argv, o, dir, error), 0);
    EXPECT_EQ(o.today, 19900108);
    EXPECT_TRUE(o.wide_lessons);
    EXPECT_EQ(dir, "out");
    EXPECT_EQ(o.students, 30);
    EXPECT_EQ(o.runs, 7);
    EXPECT_EQ(o.programs, 3);
    EXPECT_EQ(o.seed, 42u);
    // `--grouped` works by clearing `interleave`, which makes the log writer sort the runs by
    // program.
    EXPECT_FALSE(o.interleave);
    EXPECT_EQ(o.end_date, 19900105);
    EXPECT_TRUE(o.shapes.past_midnight);
    EXPECT_TRUE(o.shapes.big_blocks);
    EXPECT_FALSE(o.shapes.long_titles);
}

}  // namespace
