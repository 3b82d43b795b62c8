// tovmenup on the demo tree, as the README runs it: from the server root,
// every menu of the tree upgraded from the templates in ADMIN, the system
// operator's left alone, one result line each and nothing on standard error.
#include <gtest/gtest.h>

#include <filesystem>

#include "menuupgrade/test_run.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "tools/demo_class.h"

namespace {

namespace fs = std::filesystem;

// A demo tree of a few students, and tovmenup run from its server root.
class DemoTree : public ::testing::Test {
protected:
    void generate(int students) {
        demo::demo_options options;
        options.students = students;
        ASSERT_EQ(demo::generate_class(options, tree.string()), 0);
    }
    // In batch mode, or scripted with `keys`.
    tovtest::run_result run_menup(bool scripted = false, const std::string& keys = "") const {
        tovtest::run_options o = menuupgrade::test::menup_run(server, scripted);
        o.keys = keys;
        return tovtest::run_program(o);
    }

    tovtest::scratch_dir scratch{"tovmenup-demo"};
    const fs::path tree = fs::path(scratch.path()) / "tree";
    const fs::path server = tree / "server";
};

TEST_F(DemoTree, MenuUpgradeFromTheServerRoot) {
    generate(3);
    const std::vector<std::uint8_t> sysop = tovtest::read_bytes(server / "ADMIN" / "MENUS" / "SYSOP___.__#");

    const tovtest::run_result r = run_menup();
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    int upgraded = 0;
    for (std::size_t at = 0; (at = r.out.find("Upgraded menu file:  ", at)) != std::string::npos; ++at) ++upgraded;
    // Administrator, guest, teacher, three students, the class's two menus.
    EXPECT_EQ(upgraded, 8) << r.out;
    EXPECT_EQ(r.out.find("ERROR"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Created teacher application menu file:  \\classes\\SMITH___.__\\SMITH___.__-"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(tovtest::read_bytes(server / "ADMIN" / "MENUS" / "SYSOP___.__#"), sysop);
    // The teacher's menu keeps its items in the new template's slots.
    const std::vector<std::uint8_t> menu = tovtest::read_bytes(server / "TEACHERS" / "MENUS" / "SMITH___.__#");
    const std::string text(menu.begin(), menu.end());
    EXPECT_NE(text.find("Teacher Utilities"), std::string::npos) << text;
    EXPECT_NE(text.find("Log Out"), std::string::npos) << text;
    // No new menu is left beside an old one.
    for (const char* dir : {"ADMIN/MENUS", "STUDENTS/MENUS", "GENERICS/MENUS", "TEACHERS/MENUS"})
        for (const auto& e : fs::directory_iterator(server / dir))
            EXPECT_NE(e.path().filename().string().back(), '@') << e.path();
    const fs::path class_dir = server / "CLASSES" / "SMITH___.__" / "TOVSCI";
    EXPECT_FALSE(fs::exists(class_dir / "S.MN@") || fs::exists(class_dir / "s.mn@"));
    EXPECT_FALSE(fs::exists(class_dir / "T.MN@") || fs::exists(class_dir / "t.mn@"));
}

// Run again on the tree it upgraded, tovmenup finds every menu as it would
// make it: the template's own items ("Log Out") are not taken for the
// user's, so no file changes, byte for byte.
TEST_F(DemoTree, SecondMenuUpgradeChangesNoFile) {
    generate(3);
    const tovtest::run_result first = run_menup();
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const auto upgraded = tovtest::read_tree(tree);
    const std::string menu = upgraded.at("server/TEACHERS/MENUS/SMITH___.__#");
    ASSERT_NE(menu.find("Log Out"), std::string::npos);
    for (int run = 2; run <= 3; ++run) {
        const tovtest::run_result again = run_menup();
        EXPECT_EQ(again.exit_code, 0) << again.err;
        EXPECT_EQ(again.err, "");
        EXPECT_EQ(again.out, first.out);
        const auto now = tovtest::read_tree(tree);
        EXPECT_EQ(now, upgraded) << "run " << run;
        EXPECT_EQ(now.at("server/TEACHERS/MENUS/SMITH___.__#"), menu);
    }
}

// On a screen nothing is left out: the progress lines, the problem and the
// key prompt are teletype lines there, and nothing goes to standard error.
TEST_F(DemoTree, MenuUpgradeOnAScreenShowsItsProgressAndWaits) {
    generate(2);
    fs::remove(server / "ADMIN" / "TEACHERS.MNU");

    const tovtest::run_result r = run_menup(true, "Enter");
    EXPECT_EQ(r.exit_code, 2);  // a template did not load
    EXPECT_EQ(r.err, "");
    ASSERT_FALSE(r.frames.empty());
    EXPECT_EQ(r.frames[0].kind, "key-wait");
    const char* lines[] = {"Please Wait ... Updating ADMINISTRATOR menus.", "Please Wait ... Updating STUDENT menus.",
                           "Please Wait ... Updating GENERIC menus.", "Please Wait ... Updating TEACHER menus.",
                           "The file \\admin\\teachers.mnu was not found.", "Press Any Key to Continue ..."};
    for (int row = 1; row <= 6; ++row) EXPECT_EQ(tovtest::row(r.frames[0], row), lines[row - 1]);
}

}  // namespace
