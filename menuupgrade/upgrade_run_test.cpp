// The whole program run over a small server tree in batch mode: the result
// lines, the screen lines, every file of the tree and the exit code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "menuupgrade/test_run.h"
#include "menuupgrade/test_text.h"
#include "menuupgrade/upgrade_run.h"
#include "platform/dos_files.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/run_stop.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/fatal.h"

namespace menuupgrade {
namespace {

namespace fs = std::filesystem;
using test::menu_text;
using test::readable;

using tree_files = std::map<std::string, std::string>;

// Puts a carriage return before every line feed without looking for one already there, so the text
// passed in must have bare line feeds: "a\r\n" would come out as "a\r\r\n".
std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Drops every carriage return, not only those before a line feed, so a comparison made through it
// cannot tell CR LF from a bare line feed.
std::string lf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') out += c;
    }
    return out;
}

struct run_output {
    int exit_code;
    // Kept with its carriage returns, so the tests compare it with crlf(...) and thereby check the
    // line ends too.
    std::string out;  // standard output as written
    std::string err;  // standard error, line ends as line feeds
};

// A server drive in a temporary directory. Files are written and compared in
// their readable form (test_text.h) with line feeds for the CR LF on disk.
class ServerTree : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = scratch_.path();
        // The tree lies one level below the scratch directory, so that a log or trace file put in
        // base_ does not turn up in files().
        root_ = base_ / "sys";
        fs::create_directories(root_);
    }

    void write(const std::string& path, std::string_view readable_text) {
        fs::path file = root_ / path;
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a program run starts.
        std::ofstream(file, std::ios::binary) << crlf(menu_text(readable_text));
    }

    void make_directory(const std::string& path) { fs::create_directories(root_ / path); }

    // Every file of the tree in readable form, by path from the root.
    tree_files files() const {
        // Only regular files are listed, so an empty directory leaves no mark in the map, and a
        // test that rebuilds a tree from it has to make such directories itself. The map is
        // ordered by path, which makes two trees comparable whatever order the iterator gives.
        tree_files all;
        for (const auto& item : fs::recursive_directory_iterator(root_)) {
            if (!item.is_regular_file()) continue;
            all[fs::relative(item.path(), root_).generic_string()] = readable(lf(tovtest::read_text(item.path())));
        }
        return all;
    }

    bool writable(const std::string& path) const {
        // Looks at the permission bit instead of trying to open the file, so the answer is the
        // same for a user whom the bits do not hold back.
        return (fs::status(root_ / path).permissions() & fs::perms::owner_write) != fs::perms::none;
    }

    // Runs tovmenup from the root in batch mode: no terminal, no key script.
    run_output run(const std::string& standard_output = "") {
        tovtest::run_options o = test::menup_run(root_);
        o.stdout_path = standard_output;
        tovtest::run_result r = tovtest::run_program(o);
        return run_output{r.exit_code, r.out, lf(r.err)};
    }

    tovtest::scratch_dir scratch_{"tovmenup"};
    fs::path base_;
    fs::path root_;
};

// Lines of "&~" are the free places of a template. The expected menus show them filled from the
// top: four slots and two items leave two items followed by two "&~" lines.
std::string slots(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "&~\n";
    return text;
}

// The items are numbered from 1, so that a lost or displaced item shows in a comparison. The tests
// choose the count against the slots of the template: items(26) just fits the generic one,
// items(27) does not.
std::string items(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "$:Item " + std::to_string(i + 1) + "^RUN\n";
    return text;
}

// Twenty columns between the percent signs. Titles are expected in the middle, with the odd space
// on the left: "Admin" leaves 15 spaces, 8 before it and 7 after.
constexpr const char* box20 = "TITLE:%                    %\n";

// An old menu. Its first line, OLD, differs from that of every template, so a comparison tells at
// once whether a menu was rebuilt and from which template.
std::string user_menu(const std::string& title, const std::string& body) {
    return "OLD\nTITLE:\nTITLE:%" + title + "%\n" + body;
}

// Carries the teacher and the class in its SET lines. The class templates hold "x" in both places,
// so the real names in an expected menu show that they were filled in.
std::string class_menu(const std::string& teacher, const std::string& cls,
                       const std::string& title, const std::string& body) {
    return "SET T=" + teacher + "\nSET C=" + cls + "\nTITLE:\nTITLE:%" + title + "%\n" + body;
}

// A tree with the templates of a release, each telling its name in its
// first line.
class MenuUpgradeRun : public ServerTree {
protected:
    void SetUp() override {
        // Must come first: it sets root_, under which the templates are written.
        ServerTree::SetUp();
        put_templates();
    }
    // Kept apart from SetUp because tests that empty the tree or move root_ elsewhere call it
    // again. The slot counts matter to the tests: 2 for administrators, 4 in both student
    // templates, 26 for generic menus, 3 for teachers, 2 for class students and none for class
    // teachers.
    void put_templates() {
        std::string box = box20;
        put("admin/admins.mnu", "ADMINS\nTITLE:\n" + box + slots(2) + "END\n");
        put("admin/studentp.mnu", "STUDENTP\nTITLE:\n" + box + slots(4) + "END\n");
        put("admin/students.mnu", "STUDENTS\nTITLE:\n" + box + slots(4) + "END\n");
        put("admin/generics.mnu", "GENERICS\nTITLE:\n" + box + slots(26) + "END\n");
        put("admin/teachers.mnu", "TEACHERS\nTITLE:\n" + box + slots(3) + "END\n");
        put("admin/class_s.mnu",
            "CLASS_S\nSET T=x\nSET C=x\nTITLE:\nTITLE:%          %\n" + slots(2) + "END\n");
        // The class box is ten columns wide, half of box20, so "Algebra" is expected with two
        // spaces before it and one after.
        put("admin/class_t.mnu", "CLASS_T\nSET T=x\nSET C=x\nTITLE:\nTITLE:%          %\nEND\n");
        put("admin/app_t.mnu", "APP_T\nTITLE:\nTITLE:%  Teacher Name  %\nEND\n");
    }
    void put(const std::string& path, const std::string& text) { write(path, text); }
};

// One tree holds the ordinary cases and the awkward ones together: a menu to leave alone,
// leftovers of stopped runs, too many items, a read-only file, a title that is too wide and plain
// files where directories are expected. Files, result lines and exit code are all checked after a
// single run.
TEST_F(MenuUpgradeRun, UpgradesEveryMenuAndCreatesApplicationMenus) {
    put("admin/menus/ADMIN___.__#", user_menu("Admin", "$:Backup^B\n"));
    put("admin/menus/sysop___.__#", user_menu("Sysop", "$:All^A\n"));
    // The item that changes the password brings this menu the STUDENTP template, while BROWN gets
    // STUDENTS. Of its four lines only the first and the last are expected in the new menu; the
    // "$~" item and the plain note are dropped, so two of the four slots stay free.
    put("students/menus/JONES___.__#",
        user_menu("Jones", "$:c:change PASSWORD^PASS\n$~Gone^X\nnote\n$!Games^G\n"));
    put("students/menus/BROWN___.__#", user_menu("Brown", "$:Paint^P\n"));
    // A run stopped earlier left KIM's new menu beside the old one.
    put("students/menus/KIM_____.__#", user_menu("Kim", "$|Music^M\n"));
    put("students/menus/KIM_____.__@", "STALE\n");
    // A new menu that an earlier run could not rename yet.
    put("students/menus/LEE_____.__@", "LEE NEW\n");
    // One item more than the 26 slots: the old menu must stay as it is and get an error line. LAB
    // below fills the slots exactly and must succeed.
    put("generics/menus/GUEST___.__#", user_menu("Guest", items(27)));
    put("generics/menus/LAB_____.__#", user_menu("Lab", items(26)));
    put("teachers/menus/SMITH_JO.__#", user_menu("Smith", "$:Grades^G\n$:Report^R\n"));
    put("classes/SMITH_JO.__/MATH1/s.mnu", class_menu("SMITH_JO.__", "MATH1", "Algebra", "$:Drill^D\n"));
    // The class teacher template has no slots, and this item is expected to vanish without an
    // error: only teacher, class and title pass into the new t.mnu.
    put("classes/SMITH_JO.__/MATH1/t.mnu", class_menu("SMITH_JO.__", "MATH1", "Algebra", "$:Tally^T\n"));
    // A read-only class menu is still upgraded, unlike a read-only application menu, which is
    // refused. The last check of the test expects the file to be writable afterwards.
    fs::permissions(root_ / "classes/SMITH_JO.__/MATH1/s.mnu", fs::perms::owner_write,
                    fs::perm_options::remove);
    // A title wider than the new box.
    put("classes/SMITH_JO.__/ART/s.mnu", class_menu("SMITH_JO.__", "ART", "Drawing and Paint", ""));
    put("classes/SMITH_JO.__/ART/t.mnu", class_menu("SMITH_JO.__", "ART", "Art", ""));
    put("classes/SMITH_JO.__/notes.txt", "not a class\n");
    // A teacher without a class still gets an application menu.
    make_directory("classes/JONES___.AB");
    put("classes/index.txt", "not a teacher\n");

    // Starts from the tree as it stands, so whatever is not changed below must come through the
    // run untouched: the sysop menu, GUEST, the student menu of ART, the templates and the two
    // text files.
    tree_files expected = files();
    expected["admin/menus/ADMIN___.__#"] = "ADMINS\nTITLE:\nTITLE:%        Admin       %\n&~\n&~\nEND\n";
    expected["students/menus/JONES___.__#"] =
        "STUDENTP\nTITLE:\nTITLE:%        Jones       %\n&:c:change PASSWORD^PASS\n&!Games^G\n&~\n&~\nEND\n";
    expected["students/menus/BROWN___.__#"] =
        "STUDENTS\nTITLE:\nTITLE:%        Brown       %\n&:Paint^P\n&~\n&~\n&~\nEND\n";
    expected["students/menus/KIM_____.__#"] =
        "STUDENTS\nTITLE:\nTITLE:%         Kim        %\n&|Music^M\n&~\n&~\n&~\nEND\n";
    expected.erase("students/menus/KIM_____.__@");
    expected.erase("students/menus/LEE_____.__@");
    expected["students/menus/LEE_____.__#"] = "LEE NEW\n";
    std::string lab = "GENERICS\nTITLE:\nTITLE:%         Lab        %\n";
    for (int i = 0; i < 26; ++i) lab += "&:Item " + std::to_string(i + 1) + "^RUN\n";
    expected["generics/menus/LAB_____.__#"] = lab + "END\n";
    expected["teachers/menus/SMITH_JO.__#"] =
        "TEACHERS\nTITLE:\nTITLE:%        Smith       %\n&:Grades^G\n&:Report^R\n&~\nEND\n";
    expected["classes/SMITH_JO.__/MATH1/s.mnu"] =
        "CLASS_S\nSET T=SMITH_JO.__\nSET C=MATH1\nTITLE:\nTITLE:%  Algebra %\n&:Drill^D\n&~\nEND\n";
    expected["classes/SMITH_JO.__/MATH1/t.mnu"] =
        "CLASS_T\nSET T=SMITH_JO.__\nSET C=MATH1\nTITLE:\nTITLE:%  Algebra %\nEND\n";
    expected["classes/SMITH_JO.__/ART/t.mnu"] =
        "CLASS_T\nSET T=SMITH_JO.__\nSET C=ART\nTITLE:\nTITLE:%    Art   %\nEND\n";
    // The application menu ends in the DOS end-of-file character, 1A hex. The name is centred in
    // 16 columns: JONES___AB has 10 characters and gets 3 spaces on each side, SMITH_JO has 8 and
    // gets 4.
    expected["classes/JONES___.AB/JONES___.AB-"] =
        "APP_T\nTITLE:\nTITLE:%   JONES___AB   %\nEND\n\x1A";
    expected["classes/SMITH_JO.__/SMITH_JO.__-"] =
        "APP_T\nTITLE:\nTITLE:%    SMITH_JO    %\nEND\n\x1A";

    run_output run = this->run();
    // GUEST and the student menu of ART fail, which is enough for this code although standard
    // error stays empty.
    EXPECT_EQ(run.exit_code, exit_problems);
    // Lines come in the order of the passes and by name within a directory, so BROWN stands before
    // JONES although it was written later. LEE has no line, as its new menu was only renamed, and
    // neither has the sysop menu.
    EXPECT_EQ(run.out, crlf("Upgraded menu file:  \\admin\\menus\\ADMIN___.__#\n"
                            "Upgraded menu file:  \\students\\menus\\BROWN___.__#\n"
                            "Upgraded menu file:  \\students\\menus\\JONES___.__#\n"
                            "Upgraded menu file:  \\students\\menus\\KIM_____.__#\n"
                            "******** ERROR upgrading menu file:  \\generics\\menus\\GUEST___.__#\n"
                            "Upgraded menu file:  \\generics\\menus\\LAB_____.__#\n"
                            "Upgraded menu file:  \\teachers\\menus\\SMITH_JO.__#\n"
                            "******** ERROR upgrading menu file:  \\classes\\SMITH_JO.__\\ART\\s.mnu\n"
                            "Upgraded menu file:  \\classes\\SMITH_JO.__\\ART\\t.mnu\n"
                            "Upgraded menu file:  \\classes\\SMITH_JO.__\\MATH1\\s.mnu\n"
                            "Upgraded menu file:  \\classes\\SMITH_JO.__\\MATH1\\t.mnu\n"
                            "Created teacher application menu file:  \\classes\\JONES___.AB\\JONES___.AB-\n"
                            "Created teacher application menu file:  \\classes\\SMITH_JO.__\\SMITH_JO.__-\n"));
    EXPECT_EQ(run.err, "");  // no terminal: no progress lines, and no problem met
    EXPECT_EQ(files(), expected);
    EXPECT_TRUE(writable("classes/SMITH_JO.__/MATH1/s.mnu"));
}

// Cron tells a bad night by the exit code: 0 only when every menu was
// upgraded, 2 when any problem came, also one that no message tells.
TEST_F(MenuUpgradeRun, ExitCodeTellsWhetherEveryMenuWasUpgraded) {
    struct {
        const char* what;
        // Changes one thing in the good tree that the loop has just built; the first case changes
        // nothing and is the only one that may end with 0.
        std::function<void()> spoil;
        int exit_code;
        const char* err;
    } cases[] = {
        {"every menu upgraded", [] {}, 0, ""},
        {"a template that could not be loaded", [this] { fs::remove(root_ / "admin/students.mnu"); }, exit_problems,
         "tovmenup: The file \\admin\\students.mnu was not found.\n"
         "tovmenup: Could not load a menu template into memory!\n"},
        {"a title wider than the new box",
         [this] { put("teachers/menus/SMITH_JO.__#", user_menu("A title wider than twenty", "")); }, exit_problems,
         ""},
        {"more items than slots", [this] { put("teachers/menus/SMITH_JO.__#", user_menu("Smith", items(4))); },
         exit_problems, ""},
        {"a rename that failed",
         [this] {
             put("teachers/menus/LEE_____.__@", "LEE NEW\n");
             // A directory with something in it takes the target name, so the rename cannot
             // replace it. The message names the "@" file, the source of the rename.
             make_directory("teachers/menus/LEE_____.__#/in the way");
         },
         exit_problems, "tovmenup: Access to \\teachers\\menus\\LEE_____.__@ is denied.\n"},
        {"an application menu that could not be written",
         [this] {
             put("classes/SMITH_JO.__/SMITH_JO.__-", "OLD APP\n");
             fs::permissions(root_ / "classes/SMITH_JO.__/SMITH_JO.__-", fs::perms::owner_write,
                             fs::perm_options::remove);
         },
         exit_problems, "tovmenup: Access to \\classes\\SMITH_JO.__\\SMITH_JO.__- is denied.\n"},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh tree, since the run before it has upgraded the menus and
        // its spoiling would carry over.
        fs::remove_all(root_);
        put_templates();
        put("students/menus/BROWN___.__#", user_menu("Brown", "$:Paint^P\n"));
        put("teachers/menus/SMITH_JO.__#", user_menu("Smith", "$:Grades^G\n"));
        put("classes/SMITH_JO.__/MATH1/s.mnu", class_menu("SMITH_JO.__", "MATH1", "Math", ""));
        put("classes/SMITH_JO.__/MATH1/t.mnu", class_menu("SMITH_JO.__", "MATH1", "Math", ""));
        c.spoil();
        run_output run = this->run();
        EXPECT_EQ(run.exit_code, c.exit_code) << c.what;
        EXPECT_EQ(run.err, c.err) << c.what;
    }
}

// The program takes no parameters: any but --help and --version is named,
// with the usage line, and nothing is touched, in batch and scripted runs.
TEST_F(MenuUpgradeRun, ParametersAreRefusedAndNothingIsTouched) {
    put("students/menus/BROWN___.__#", user_menu("Brown", "$:Paint^P\n"));
    put("classes/SMITH_JO.__/MATH1/s.mnu", class_menu("SMITH_JO.__", "MATH1", "Math", ""));
    // Taken before the loop and never renewed: no case may change the tree, so they can all share
    // it.
    const tree_files before = files();
    struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--bogus"}, "tovmenup: unknown parameter: --bogus\n"},
        {{"T:\\"}, "tovmenup: unknown parameter: T:\\\n"},
        {{""}, "tovmenup: unknown parameter: \n"},
        {{"/?", "--version"}, "tovmenup: unknown parameter: /?\n"},
        {{"-h", "x y"}, "tovmenup: unknown parameter: -h\ntovmenup: unknown parameter: x y\n"},
    };
    for (const auto& c : cases) {
        for (bool scripted : {false, true}) {
            tovtest::run_options o = test::menup_run(root_, scripted);
            o.args = c.args;
            const tovtest::run_result r = tovtest::run_program(o);
            EXPECT_EQ(r.exit_code, exit_wrong_parameter) << c.args[0];
            EXPECT_EQ(r.err, std::string(c.err) + "Usage: tovmenup\n");
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.frames.empty());  // not even a screen
            EXPECT_EQ(files(), before);
        }
    }
}

// From a directory without templates every pass says so and the run ends
// with 2; no menu is touched.
TEST_F(MenuUpgradeRun, MissingTemplatesTouchNothing) {
    // Removes the directory and not just the files, which is why the messages speak of a path that
    // was not found.
    fs::remove_all(root_ / "admin");
    put("students/menus/BROWN___.__#", user_menu("Brown", "$:Paint^P\n"));
    put("classes/SMITH_JO.__/MATH1/s.mnu", class_menu("SMITH_JO.__", "MATH1", "Math", ""));
    put("classes/SMITH_JO.__/SMITH_JO.__-", "OLD APP\n");
    const tree_files before = files();
    run_output run = this->run();
    EXPECT_EQ(run.exit_code, exit_problems);
    EXPECT_EQ(run.out, "");
    // Three passes complain, not six: the administrator, generic and teacher directories hold no
    // menu, so their templates are never asked for. The student pass stops at its first template
    // and does not try students.mnu. The class and application passes load theirs whether or not
    // there is a menu to rebuild.
    EXPECT_EQ(run.err,
              "tovmenup: The path \\admin\\studentp.mnu was not found.\n"
              "tovmenup: Could not load a menu template into memory!\n"
              "tovmenup: The path \\admin\\class_s.mnu was not found.\n"
              "tovmenup: Could not load a menu template into memory!\n"
              "tovmenup: The path \\admin\\app_t.mnu was not found.\n"
              "tovmenup: Could not load a menu template into memory!\n");
    EXPECT_EQ(files(), before);
}

// The list of files is not empty, so the template is loaded before the loop passes over the sysop
// menu. A missing template is therefore a problem even though no menu here would have been rebuilt
// from it.
TEST_F(MenuUpgradeRun, DirectoryWithOnlyTheSysopMenuLoadsItsTemplates) {
    put("teachers/menus/sysop___.__#", user_menu("Sysop", "$:All^A\n"));
    fs::remove(root_ / "admin/teachers.mnu");
    tree_files before = files();

    run_output run = this->run();
    EXPECT_EQ(run.exit_code, exit_problems);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "tovmenup: The file \\admin\\teachers.mnu was not found.\n"
              "tovmenup: Could not load a menu template into memory!\n");
    EXPECT_EQ(files(), before);
}

TEST_F(MenuUpgradeRun, DamagedTemplateStopsItsKind) {
    // Two kinds of damage: a template with a title box but no slots, and one without its second
    // TITLE line.
    put("admin/generics.mnu", "GENERICS\nTITLE:\n" + std::string(box20) + "no slots\n");
    put("admin/class_s.mnu", "CLASS_S\nSET T=x\nSET C=x\nTITLE:\nno second title\n");
    put("generics/menus/AAA_____.__#", user_menu("A", "$:One^1\n"));
    put("generics/menus/BBB_____.__#", user_menu("B", "$:Two^2\n"));
    put("classes/SMITH_JO.__/ART/s.mnu", class_menu("SMITH_JO.__", "ART", "Art", ""));
    put("classes/SMITH_JO.__/ART/t.mnu", class_menu("SMITH_JO.__", "ART", "Art", ""));
    put("classes/SMITH_JO.__/MATH1/s.mnu", class_menu("SMITH_JO.__", "MATH1", "Math", ""));
    tree_files expected = files();
    expected["classes/SMITH_JO.__/SMITH_JO.__-"] = "APP_T\nTITLE:\nTITLE:%    SMITH_JO    %\nEND\n\x1A";

    run_output run = this->run();
    EXPECT_EQ(run.exit_code, exit_problems);
    // Only the first menu of each damaged pass gets a line. BBB, the teacher menu of ART and all
    // of MATH1 are not tried, while the application menus, which have a template of their own, are
    // still created.
    EXPECT_EQ(run.out, crlf("******** ERROR upgrading menu file:  \\generics\\menus\\AAA_____.__#\n"
                            "******** ERROR upgrading menu file:  \\classes\\SMITH_JO.__\\ART\\s.mnu\n"
                            "Created teacher application menu file:  \\classes\\SMITH_JO.__\\SMITH_JO.__-\n"));
    // Two problems, the same text: the second is counted.
    EXPECT_EQ(run.err,
              "tovmenup: Menu template is damaged!\n"
              "tovmenup: (the message above came 1 more time)\n");
    EXPECT_EQ(files(), expected);
}

// Each trouble is placed in a different pass or directory, so the result lines and messages show
// that the run went on after every one of them.
TEST_F(MenuUpgradeRun, FileProblemsAreShownAndTheRunGoesOn) {
    // A template and a menu too long for their buffers.
    put("admin/admins.mnu", "ADMINS\nTITLE:\n" + std::string(box20) + std::string(6000, 'x') + "\n");
    put("admin/menus/ADMIN___.__#", user_menu("Admin", "$:Backup^B\n"));
    // A menu that is too long gets its error line but no message on standard error; a template
    // that is too long gets just the general message and no file name.
    put("generics/menus/BIG_____.__#", user_menu("Big", std::string(6000, 'x') + "\n"));
    // A new menu that cannot be written: a directory holds its name.
    put("generics/menus/DIR_____.__#", user_menu("Dir", "$:One^1\n"));
    make_directory("generics/menus/DIR_____.__@");
    // A class without its student menu.
    put("classes/SMITH_JO.__/MATH1/t.mnu", class_menu("SMITH_JO.__", "MATH1", "Math", ""));
    // An application menu that cannot be replaced.
    put("classes/JONES___.AB/JONES___.AB-", "OLD APP\n");
    fs::permissions(root_ / "classes/JONES___.AB/JONES___.AB-", fs::perms::owner_write,
                    fs::perm_options::remove);
    tree_files expected = files();
    expected["classes/SMITH_JO.__/MATH1/t.mnu"] =
        "CLASS_T\nSET T=SMITH_JO.__\nSET C=MATH1\nTITLE:\nTITLE:%   Math   %\nEND\n";
    expected["classes/SMITH_JO.__/SMITH_JO.__-"] = "APP_T\nTITLE:\nTITLE:%    SMITH_JO    %\nEND\n\x1A";

    run_output run = this->run();
    EXPECT_EQ(run.exit_code, exit_problems);
    EXPECT_EQ(run.out, crlf("******** ERROR upgrading menu file:  \\generics\\menus\\BIG_____.__#\n"
                            "******** ERROR upgrading menu file:  \\generics\\menus\\DIR_____.__#\n"
                            "******** ERROR upgrading menu file:  \\classes\\SMITH_JO.__\\MATH1\\s.mnu\n"
                            "Upgraded menu file:  \\classes\\SMITH_JO.__\\MATH1\\t.mnu\n"
                            "******** ERROR creating teacher application menu file:  \\classes\\JONES___.AB\\JONES___.AB-\n"
                            "Created teacher application menu file:  \\classes\\SMITH_JO.__\\SMITH_JO.__-\n"));
    EXPECT_EQ(run.err,
              "tovmenup: Could not load a menu template into memory!\n"
              "tovmenup: Access to \\generics\\menus\\DIR_____.__@ is denied.\n"
              "tovmenup: (the message above came 1 more time)\n"
              "tovmenup: The file \\classes\\SMITH_JO.__\\MATH1\\s.mnu was not found.\n"
              "tovmenup: Access to \\classes\\JONES___.AB\\JONES___.AB- is denied.\n");
    EXPECT_EQ(files(), expected);
}

TEST_F(MenuUpgradeRun, StandardOutputOnAFullDisk) {
    put("admin/menus/ADMIN___.__#", user_menu("Admin", "$:Backup^B\n"));
    put("classes/SMITH_JO.__/MATH1/s.mnu", class_menu("SMITH_JO.__", "MATH1", "Math", ""));
    put("classes/SMITH_JO.__/MATH1/t.mnu", class_menu("SMITH_JO.__", "MATH1", "Math", ""));

    // Every write to /dev/full fails for want of space, so the result lines are lost while the
    // menu files themselves are written as usual.
    run_output run = this->run("/dev/full");
    EXPECT_EQ(run.exit_code, exit_problems);
    // Each of the four result lines is reported, and the menus are upgraded all the same.
    std::istringstream lines(run.err);
    std::string line;
    // Counts a message once for its own line and adds the number from a repeat line: "Disk is
    // Full." followed by a line saying that it came 3 more times makes 4. Either wording of the
    // failure is accepted, and a line of another kind fails the test.
    int reported = 0;
    while (std::getline(lines, line)) {
        if (line == "tovmenup: Disk is Full." || line.starts_with("tovmenup: A disk I/O error has occurred. Code: ")) {
            ++reported;
        } else if (line.starts_with("tovmenup: (the message above came ")) {
            // The number begins five characters after the start of "came ", and stoi stops at the
            // space behind it.
            reported += std::stoi(line.substr(line.find("came ") + 5));
        } else {
            ADD_FAILURE() << line;
        }
    }
    EXPECT_EQ(reported, 4) << run.err;
    // Not const, because operator[] below needs a map it may add to; a missing menu would read as
    // an empty text and fail the comparison.
    tree_files after = files();
    EXPECT_EQ(after["admin/menus/ADMIN___.__#"],
              "ADMINS\nTITLE:\nTITLE:%        Admin       %\n&~\n&~\nEND\n");
    // No new class menu may be left under its temporary name.
    EXPECT_EQ(after.count("classes/SMITH_JO.__/MATH1/s.mn@"), 0u);
    EXPECT_EQ(after.count("classes/SMITH_JO.__/SMITH_JO.__-"), 1u);
}

// A run cut short at every change it makes to a file, in this (forked)
// process, by a kill or a power cut (which also comes just after the run
// ends): each menu is then its old or its new self, never missing or cut,
// and a second run gives the files of one clean run.
// Runs the program in this (forked) process with the fault hook set, its
// standard output and error both to `log`; ends the process.
[[noreturn]] void run_here(const fs::path& root, platform::fault_hook hook, const std::string& log = "/dev/null") {
    setenv("TOV_DRIVE_SYS", root.c_str(), 1);
    unsetenv("TOV_KEYS");
    // A preparation that fails ends with 126, which none of the tests expects, so it cannot pass
    // for a planned stop or a finished run. _Exit leaves out the exit handlers and buffers that
    // the child has inherited from the test process.
    if (chdir(root.c_str()) != 0) std::_Exit(126);
    FILE* out = std::fopen(log.c_str(), "w");
    // Both streams share one open file and so one position, which keeps result lines and messages
    // in the order in which they were written. A test below compares that order.
    if (out == nullptr || dup2(fileno(out), 1) < 0 || dup2(fileno(out), 2) < 0) std::_Exit(126);
    setsid();  // no terminal: batch mode, as under cron
    toolkit::program_start(menuupgrade::identity, false);
    platform::set_fault_hook(hook);
    const int code = run_menu_upgrade();
    // Gives a planned stop its last chance, after the run but before the program exits. The other
    // hooks have no plan set and skip it.
    if (hook == tovtest::count_and_stop) tovtest::stop_at_end();
    toolkit::exit_program(code);
}

// An end of 0 lets the run go through to its own exit code; k from 1 up stops it at the change of
// that number. The plan has to be set before the run begins, as the hook counts from its first
// call. A literal 0 picks this overload, because it matches int exactly and a hook only by
// conversion.
[[noreturn]] void run_here(const fs::path& root, int end, tovtest::run_stop stop = tovtest::run_stop::kill) {
    tovtest::plan_stop(end, stop, tovtest::trace_to_file);
    run_here(root, tovtest::count_and_stop);
}

// The new user and class menus end in "@", the new application menus in "~". Such a file may be
// cut short by a stop, so the checks for whole menus pass over it. The path must not be empty.
bool temporary(const std::string& path) { return path.back() == '@' || path.back() == '~'; }

class MenuUpgradeStop : public MenuUpgradeRun, public ::testing::WithParamInterface<tovtest::run_stop> {};

TEST_P(MenuUpgradeStop, CutShortAtAnyChangeThenRunAgainGivesTheFilesOfOneCleanRun) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    const tovtest::run_stop stop = GetParam();
    // About a hundred runs, each flushing its files: on a memory file system
    // where there is one, where a flush costs nothing.
    std::error_code ec;
    tovtest::scratch_dir memory{"tovmenup-cut", fs::is_directory("/dev/shm", ec) ? "/dev/shm" : ""};
    // Moves the fixture to the new place: put, files and the runs all work from root_, so the
    // templates have to be written again there.
    base_ = memory.path();
    root_ = base_ / "sys";
    put_templates();
    put("admin/menus/ADMIN___.__#", user_menu("Admin", "$:Backup^B\n"));
    put("students/menus/BROWN___.__#", user_menu("Brown", "$:Paint^P\n"));
    put("students/menus/JONES___.__#", user_menu("Jones", "$:c:change PASSWORD^PASS\n$!Games^G\n"));
    put("students/menus/KIM_____.__#", user_menu("Kim", "$|Music^M\n"));
    put("students/menus/KIM_____.__@", "STALE\n");
    // What an earlier run of these templates left when it stopped after
    // deleting LEE's old menu.
    put("students/menus/LEE_____.__@",
        "STUDENTS\nTITLE:\nTITLE:%        Lee         %\n&:Paint^P\n&~\n&~\n&~\nEND\n");
    // Five items for four slots, so this menu fails in every run. That is why even the undisturbed
    // run is expected to end with exit_problems, and it shows that a refused menu keeps its old
    // text.
    put("students/menus/MANY____.__#", user_menu("Many", items(5)));
    put("teachers/menus/SMITH_JO.__#", user_menu("Smith", "$:Grades^G\n"));
    put("classes/SMITH_JO.__/ART/s.mnu", class_menu("SMITH_JO.__", "ART", "Art", "$:Draw^D\n"));
    put("classes/SMITH_JO.__/ART/t.mnu", class_menu("SMITH_JO.__", "ART", "Art", ""));
    put("classes/SMITH_JO.__/MATH1/s.mnu", class_menu("SMITH_JO.__", "MATH1", "Math", ""));
    put("classes/SMITH_JO.__/MATH1/t.mnu", class_menu("SMITH_JO.__", "MATH1", "Math", ""));
    put("classes/SMITH_JO.__/SMITH_JO.__-", "OLD APP\n");
    make_directory("classes/JONES___.AB");
    const tree_files before = files();
    tovtest::trace_file = (base_ / "trace").string();

    // The undisturbed run: it gives the files that every repeated run must reach, and its trace
    // has a line for each change, which tells how many stopping places there are.
    EXPECT_EXIT(run_here(root_, 0), ::testing::ExitedWithCode(exit_problems), "");
    const std::string trace = tovtest::read_text(tovtest::trace_file);
    fs::remove(tovtest::trace_file);
    const int total = static_cast<int>(std::count(trace.begin(), trace.end(), '\n'));
    const tree_files after = files();
    // Guards against an empty proof: if the run changed nothing or the trace were nearly empty,
    // the loop below would pass without testing much.
    ASSERT_NE(after, before);
    ASSERT_GT(total, 30);
    ASSERT_EQ(after.count("students/menus/MANY____.__#"), 1u);
    ASSERT_EQ(after.at("students/menus/MANY____.__#"), before.at("students/menus/MANY____.__#"));

    // A kill matters only at a change. The other stops get one place more, after the last change,
    // when the run has ended but what it wrote may still be lost.
    const int last = stop == tovtest::run_stop::kill ? total : total + 1;
    for (int k = 1; k <= last; ++k) {
        fs::remove_all(root_);
        for (const auto& [path, text] : before) put(path, text);
        // The directory holds no file, so the map does not know of it and it has to be made by
        // hand.
        make_directory("classes/JONES___.AB");
        // Code 7 marks the planned stop; any other code means that the run ended before change k
        // or in some other way.
        EXPECT_EXIT(run_here(root_, k, stop), ::testing::ExitedWithCode(7), "") << k;
        fs::remove(tovtest::trace_file);
        const tree_files now = files();
        for (const auto& [path, text] : now) {
            if (temporary(path)) continue;
            // Compared with the whole text, so a menu that is partly written matches neither side.
            // LEE's "#" file is not in the old tree and can pass only as new.
            const bool is_old = before.count(path) != 0 && before.at(path) == text;
            const bool is_new = after.count(path) != 0 && after.at(path) == text;
            EXPECT_TRUE(is_old || is_new) << "change " << k << ": " << path << "\n" << text;
        }
        // The loop above sees only files that exist; this one catches an old menu that was removed
        // before its new one was in place.
        for (const auto& [path, text] : before) {
            if (temporary(path)) continue;
            EXPECT_EQ(now.count(path), 1u) << "change " << k << ": " << path << " missing";
        }
        // The repeated run meets menus that are already upgraded, above all at the late stopping
        // places. Upgrading such a menu again must give the same text, or the comparison after it
        // fails.
        EXPECT_EXIT(run_here(root_, 0), ::testing::ExitedWithCode(exit_problems), "") << k;
        fs::remove(tovtest::trace_file);
        EXPECT_EQ(files(), after) << "change " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Stops, MenuUpgradeStop, ::testing::ValuesIn(tovtest::every_stop), tovtest::stop_test_name);

// Menus of one directory are written and flushed together before any is put
// in its place, yet each menu's problems come in its turn, just before its
// result line, as if the menus were rebuilt one after another.
int fail_bbb_commit_and_ddd_rename(platform::file_op op, const std::string& path) {
    // The "@" at the end picks the new menu beside the old one. The hook returns the code with
    // which the operation is to fail, and 0 lets it go on.
    if (op == platform::file_op::commit && path.ends_with("BBB_____.__@")) return platform::dos_drive_not_ready;
    if (op == platform::file_op::rename && path.ends_with("DDD_____.__@")) return platform::dos_write_protected;
    return 0;
}

TEST_F(MenuUpgradeRun, EachMenusProblemsComeInItsTurn) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    // Failing and succeeding menus alternate, so a message that came too early or too late would
    // stand next to the wrong result line.
    for (const char* name : {"AAA", "BBB", "CCC", "DDD", "EEE"}) {
        put(std::string("students/menus/") + name + "_____.__#", user_menu(name, "$:Paint^P\n"));
    }
    tree_files expected = files();
    // BBB and DDD are left out and must keep their old text, also DDD, whose failure comes as late
    // as the rename. No "@" file is expected, so the new copies of both have to be gone.
    for (const char* name : {"AAA", "CCC", "EEE"}) {
        expected[std::string("students/menus/") + name + "_____.__#"] =
            "STUDENTS\nTITLE:\nTITLE:%         " + std::string(name) + "        %\n&:Paint^P\n&~\n&~\n&~\nEND\n";
    }
    const std::string log = (base_ / "log").string();

    EXPECT_EXIT(run_here(root_, fail_bbb_commit_and_ddd_rename, log), ::testing::ExitedWithCode(exit_problems), "");
    EXPECT_EQ(lf(tovtest::read_text(log)),
              "Upgraded menu file:  \\students\\menus\\AAA_____.__#\n"
              "tovmenup: Drive Not Ready\n"
              "******** ERROR upgrading menu file:  \\students\\menus\\BBB_____.__#\n"
              "Upgraded menu file:  \\students\\menus\\CCC_____.__#\n"
              "tovmenup: A disk I/O error has occurred. Code: 19\n"
              "******** ERROR upgrading menu file:  \\students\\menus\\DDD_____.__#\n"
              "Upgraded menu file:  \\students\\menus\\EEE_____.__#\n");
    EXPECT_EQ(files(), expected);
}

// The teacher's application menu on a full disk, with the run in this
// process so that the file services can be made to fail.
int full_at_write = 0, writes = 0;
int fill_disk(platform::file_op op, const std::string& path) {
    // The count goes up only for writes to a "~" file, and only the write with the chosen number
    // fails. With full_at_write at 1 the first such write finds the disk full and those after it
    // succeed.
    if (op == platform::file_op::write && path.ends_with("~") && ++writes == full_at_write)
        return platform::fault_disk_full;
    return 0;
}

TEST_F(MenuUpgradeRun, ApplicationMenuOnAFullDiskLeavesTheOldMenuWhole) {
    // Has an item that no new application menu contains, so a replaced menu could not be taken for
    // the old one.
    const std::string old_menu = "APP_T\nTITLE:\nTITLE:%   JONES___AB   %\nOLD ITEM\nEND\n";
    put("classes/JONES___.AB/JONES___.AB-", old_menu);
    put("classes/SMITH_JO.__/ART/t.mnu", class_menu("SMITH_JO.__", "ART", "Art", ""));
    // A run that was stopped while it wrote SMITH's menu left this behind.
    put("classes/SMITH_JO.__/SMITH_JO.__~", "APP_T\nTITLE:\n");
    tree_files expected = files();
    // The leftover must disappear, and SMITH's own menu is then written under the same temporary
    // name.
    expected.erase("classes/SMITH_JO.__/SMITH_JO.__~");
    expected["classes/SMITH_JO.__/SMITH_JO.__-"] = "APP_T\nTITLE:\nTITLE:%    SMITH_JO    %\nEND\n\x1A";
    expected["classes/SMITH_JO.__/ART/t.mnu"] =
        "CLASS_T\nSET T=SMITH_JO.__\nSET C=ART\nTITLE:\nTITLE:%    Art   %\nEND\n";

    // The run happens in the test's own process, so directory, environment and hook are all put
    // back before the checks, or later tests would inherit them.
    const fs::path cwd = fs::current_path();
    setenv("TOV_DRIVE_SYS", root_.c_str(), 1);
    fs::current_path(root_);
    writes = 0;
    full_at_write = 1;  // JONES's menu, the first one written
    platform::set_fault_hook(fill_disk);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = run_menu_upgrade();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = lf(::testing::internal::GetCapturedStderr());
    platform::set_fault_hook(nullptr);
    fs::current_path(cwd);
    unsetenv("TOV_DRIVE_SYS");

    EXPECT_EQ(code, exit_problems);
    // Covers the failed menu twice over: JONES's old text is unchanged, and no "~" file of the
    // broken write remains.
    EXPECT_EQ(files(), expected);
    // Looked up from the colon on, which leaves open what name stands before it.
    EXPECT_NE(err.find(": Disk is Full.\n"), std::string::npos) << err;
    EXPECT_NE(out.find("******** ERROR creating teacher application menu file:  "
                       "\\classes\\JONES___.AB\\JONES___.AB-"),
              std::string::npos)
        << out;
    // The full disk hit one teacher only; the next one must still get a menu and a result line.
    EXPECT_NE(out.find("Created teacher application menu file:  \\classes\\SMITH_JO.__\\SMITH_JO.__-"),
              std::string::npos);
}

}  // namespace
}  // namespace menuupgrade
