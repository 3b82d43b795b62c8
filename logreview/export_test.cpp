// tovreprt --export as cron meets it: no terminal, no keys, the demo class
// (folded by tovtally), its files compared with the same reports saved
// through the screens, the period forms, the parameter and start-up errors,
// a disk that fills up half way and two exports at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/full_disk.h"
#include "tests/support/program_run.h"
#include "tests/support/report_check.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

// Every regular file under a directory by its path within it, with its bytes.
std::map<std::string, std::string> tree_files(const fs::path& dir) {
    return fs::exists(dir) ? tovtest::read_tree(dir) : std::map<std::string, std::string>{};
}

std::set<std::string> names_under(const std::map<std::string, std::string>& files, const std::string& folder) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : files) {
        if (name.rfind(folder, 0) == 0) names.insert(name.substr(folder.size()));
    }
    return names;
}

// The demo class of the README, its logs folded into summaries beside them,
// on the demo's day; made once for all the tests.
class ExportDemo : public ::testing::Test {
protected:
    static inline tovtest::scratch_dir* scratch = nullptr;
    static inline fs::path root;
    static inline fs::path class_dir;
    static constexpr const char* today = "20261222";

    static void SetUpTestSuite() {
        scratch = new tovtest::scratch_dir("tovreprt-export");
        root = fs::path(scratch->path()) / "demo";
        const std::string bin = TOV_BIN_DIR;
        ASSERT_EQ(std::system((bin + "/tovdemo '" + root.string() + "' --today " + today + " >/dev/null").c_str()), 0);
        class_dir = root / "server" / "CLASSES" / "SMITH___.__" / "TOVSCI";
        tovtest::run_options fold;
        fold.program = bin + "/tovtally";
        fold.args = {class_dir.string() + "/", class_dir.string() + "/"};
        fold.scripted = false;
        ASSERT_EQ(tovtest::run_program(fold).exit_code, 0);
        fs::create_directories(root / "home");
    }
    static void TearDownTestSuite() {
        delete scratch;
        scratch = nullptr;
    }

    // tovreprt from the class directory as the class menu starts it.
    static tovtest::run_options class_run(std::map<std::string, std::string> env = {}) {
        tovtest::run_options o;
        o.program = std::string(TOV_BIN_DIR) + "/tovreprt";
        o.env = {{"C", "TOVSCI"}, {"D", "SMITH___.__"}, {"ID", "no-such-login-tov"},
                 {"TOV_DRIVE_T", (root / "server").string()}, {"TOV_DRIVE_H", (root / "home").string()},
                 {"TOV_TODAY", today}};
        for (auto& [name, value] : env) o.env[name] = value;
        o.cwd = class_dir.string();
        return o;
    }

    static tovtest::run_result export_to(const fs::path& dir, std::vector<std::string> options = {},
                                         std::map<std::string, std::string> env = {}) {
        tovtest::run_options o = class_run(std::move(env));
        o.scripted = false;
        o.args = {"--export", dir.string()};
        o.args.insert(o.args.end(), options.begin(), options.end());
        return tovtest::run_program(o);
    }

    // A report saved through the screens under H:\NAME; its bytes.
    static std::string saved_by_screens(const std::string& keys, const std::string& name) {
        tovtest::run_options o = class_run();
        o.keys = keys;
        const tovtest::run_result r = tovtest::run_program(o);
        EXPECT_EQ(r.exit_code, 0) << keys << r.err;
        const fs::path file = root / "home" / name;
        std::string bytes = fs::exists(file) ? tovtest::read_text(file) : "(not saved)";
        fs::remove(file);
        return bytes;
    }

    fs::path out(const std::string& name) const { return fs::path(scratch->path()) / name; }
};

// The keys that save the report on the screen under a name.
std::string save_as(const std::string& name) { return "F3 Right F10 =H:\\" + name + " F10 Esc Esc "; }
const std::string leave_all = "Esc Esc Esc Esc Esc Esc";
const std::string first_grid = "F10 F10 F10 ";  // first program, unit and lesson
const std::string mastered_menu = "Down F10 ";
const std::string summary_menu = "Down Down Down F10 ";

TEST_F(ExportDemo, WritesTheBytesTheScreensSave) {
    const tovtest::run_result r = export_to(out("same"), {"--format", "txt,csv,pdf"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // No problem line (a sanitizer build may add its own summary of the
    // font library's suppressed leaks).
    EXPECT_EQ(r.err.find("tovreprt:"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    const auto files = tree_files(out("same"));
    for (const char* ext : {"txt", "pdf"}) {
        const std::string name = std::string("R.") + ext;
        EXPECT_EQ(files.at(std::string("roster.") + ext), saved_by_screens("Down Down F10 " + save_as(name) + leave_all, name));
        // The first student with a run, marked and saved from the viewer.
        const std::string parent_name = std::string("P.") + ext;
        const std::string parent =
            saved_by_screens("Enter Down Down Down Down F10 Ins F10 F3 Right F10 Backspace Backspace =H:\\" + parent_name +
                                 " F10 Esc Esc Esc Esc Esc Esc Esc",
                             parent_name);
        EXPECT_EQ(files.at(std::string("parents/ADAMSF__.__.") + ext), parent) << ext;
    }
    // The roster's table, as the screens save it under a CSV name.
    EXPECT_EQ(files.at("roster.csv"), saved_by_screens("Down Down F10 " + save_as("R.csv") + leave_all, "R.csv"));
    EXPECT_EQ(files.count("parents/ADAMSF__.__.csv"), 0u);
    for (const auto& [menu, folder] : {std::pair{mastered_menu, "mastered"}, std::pair{summary_menu, "summary"}}) {
        for (const char* ext : {"txt", "csv", "pdf"}) {
            const std::string name = std::string("G.") + ext;
            EXPECT_EQ(files.at(std::string(folder) + "/FRACFUN/1-1." + ext),
                      saved_by_screens(menu + first_grid + save_as(name) + leave_all, name))
                << folder << " " << ext;
        }
    }
    // Every lesson of every summary in both grids, in every format.
    EXPECT_EQ(names_under(files, "mastered/"), names_under(files, "summary/"));
    EXPECT_EQ(names_under(files, "mastered/FRACFUN/"),
              (std::set<std::string>{"1-1.csv", "1-1.pdf", "1-1.txt", "1-2.csv", "1-2.pdf", "1-2.txt", "1-3.csv",
                                     "1-3.pdf", "1-3.txt", "1-4.csv", "1-4.pdf", "1-4.txt"}));
    EXPECT_EQ(names_under(files, "mastered/").size(), 3u * 22u);  // the demo's 22 lessons
}

TEST_F(ExportDemo, OnlyReadsTheClassAndRerunsGiveTheSameBytes) {
    const auto class_before = tree_files(class_dir);
    // Missing folders on the way are made.
    ASSERT_EQ(export_to(out("deep") / "SMITH___.__" / "TOVSCI").exit_code, 0);
    ASSERT_EQ(export_to(out("again")).exit_code, 0);
    EXPECT_EQ(tree_files(out("deep") / "SMITH___.__" / "TOVSCI"), tree_files(out("again")));
    const auto first = tree_files(out("again"));
    tovtest::write_file((out("again") / "parents" / "GONE____.__.txt").string(), "an earlier export's\r\n");
    const tovtest::run_result r = export_to(out("again"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto second = tree_files(out("again"));
    EXPECT_EQ(second.at("parents/GONE____.__.txt"), "an earlier export's\r\n") << "left alone";
    second.erase("parents/GONE____.__.txt");
    EXPECT_EQ(second, first);
    EXPECT_EQ(tree_files(class_dir), class_before) << "no log deleted, nothing written";
    EXPECT_EQ(first.count("roster.txt"), 1u);
    // Every log of the demo holds runs: a report for each.
    std::size_t logs = 0;
    for (const auto& [name, bytes] : class_before) logs += name.back() == '@' ? 1 : 0;
    EXPECT_EQ(names_under(first, "parents/").size(), logs);
}

// With web pages among the formats the export's index links every file it
// wrote, each once, by a link that leads to it; without them it has none.
TEST_F(ExportDemo, AnIndexPageLinksEveryReportWritten) {
    const tovtest::run_result r = export_to(out("indexed"), {"--format", "txt,html,json"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto files = tree_files(out("indexed"));
    // A parent report as data, the bytes the viewer's save gives.
    for (const char* ext : {"html", "json"}) {
        const std::string name = std::string("P.") + ext;
        EXPECT_EQ(files.at(std::string("parents/ADAMSF__.__.") + ext),
                  saved_by_screens("Enter Down Down Down Down F10 Ins F10 F3 Right F10 Backspace Backspace =H:\\" + name +
                                       " F10 Esc Esc Esc Esc Esc Esc Esc",
                                   name))
            << ext;
    }
    ASSERT_EQ(files.count("index.html"), 1u);
    const std::string index = files.at("index.html");
    files.erase("index.html");
    std::multiset<std::string> links;
    const std::string href = "href=\"";
    for (std::size_t at = index.find(href); at != std::string::npos; at = index.find(href, at)) {
        at += href.size();
        links.insert(index.substr(at, index.find('"', at) - at));
    }
    std::multiset<std::string> written;
    for (const auto& [name, bytes] : files) written.insert(name);
    EXPECT_EQ(links, written);
    const std::string parsed = tovtest::report_check("html '" + (out("indexed") / "index.html").string() + "'");
    EXPECT_TRUE(tovtest::report_check_passed(parsed)) << parsed;

    ASSERT_EQ(export_to(out("plain")).exit_code, 0);
    EXPECT_EQ(tree_files(out("plain")).count("index.html"), 0u);
}

// Each period form gives the students the period screen's choice lists.
TEST_F(ExportDemo, EveryPeriodForm) {
    const auto parents = [&](const std::string& period) {
        const fs::path dir = out("period-" + std::to_string(std::hash<std::string>{}(period)));
        const tovtest::run_result r = export_to(dir, {"--period", period});
        EXPECT_EQ(r.exit_code, 0) << period << r.err;
        return names_under(tree_files(dir), "parents/");
    };
    const auto all = parents("all");
    const auto today_only = parents("today");
    const auto before = parents("on-or-before:12/21/2026");
    EXPECT_FALSE(today_only.empty());
    EXPECT_LT(today_only.size(), all.size());
    EXPECT_FALSE(before.empty());
    std::set<std::string> both = today_only;
    both.insert(before.begin(), before.end());
    EXPECT_EQ(both, all);
    EXPECT_EQ(parents("on-or-after:12/22/2026"), today_only);
    EXPECT_EQ(parents("between:12/22/2026:12/22/2026"), today_only);
    // Short fields are padded as the date form pads them.
    EXPECT_EQ(parents("on-or-after:1/1/1980"), all);
    EXPECT_EQ(parents("between:1/1/1980:12/31/2999"), all);
    EXPECT_EQ(tree_files(out("period-x")).size(), 0u);
}

TEST_F(ExportDemo, ParameterErrorsAreOneLineAndWriteNothing) {
    const char* const refused[][2] = {
        {"--period", "on-or-before:02/30/2026"}, {"--period", "on-or-after:13/01/2026"},
        {"--period", "on-or-after:12/22/26"},    {"--period", "on-or-after:1a/01/2026"},
        {"--period", "on-or-after:123/1/2026"},  {"--period", "between:12/01/2026"},
        {"--period", "today:12/22/2026"},        {"--period", "yesterday"},
        {"--period", "on-or-after:12/22/1979"},  {"--format", "xls"},
        {"--format", "TXT"},                     {"--format", "txt,"},
        {"--format", ".csv"},                    {"--frmat", "txt"},
    };
    for (const auto& option : refused) {
        const tovtest::run_result r = export_to(out("refused"), {option[0], option[1]});
        EXPECT_EQ(r.exit_code, 1) << option[1];
        EXPECT_EQ(r.err.rfind("tovreprt: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(out("refused"))) << option[1];
    }
    tovtest::run_options o = class_run();
    o.scripted = false;
    o.args = {"--export"};
    EXPECT_EQ(tovtest::run_program(o).exit_code, 1);
}

TEST_F(ExportDemo, AMissingClassIsOneLine) {
    const tovtest::run_result r = export_to(out("missing"), {}, {{"C", "NOCLASS"}});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "tovreprt: FILE ERROR: .ITM file could not be opened...\n");
    EXPECT_FALSE(fs::exists(out("missing")));
    tovtest::run_options o = class_run();
    o.env.erase("D");
    o.scripted = false;
    o.args = {"--export", out("missing").string()};
    const tovtest::run_result no_teacher = tovtest::run_program(o);
    EXPECT_EQ(no_teacher.exit_code, 1);
    EXPECT_EQ(no_teacher.err, "tovreprt: ENVIRONMENT ERROR: Teacher or class id missing.\n");
}

// The disk fills up after a few files: exit code 2, a line for each file
// that did not fit, and every file there whole, the bytes of a clean run.
TEST_F(ExportDemo, AFullDiskHalfWayLeavesOnlyWholeFiles) {
    ASSERT_EQ(export_to(out("clean")).exit_code, 0);
    const auto clean = tree_files(out("clean"));
    fs::create_directories(out("disk"));
    fs::create_directories(out("empty"));
    fs::create_directories(out("after"));
    tovtest::run_options o = class_run();
    o.scripted = false;
    o.args = {"--export", out("disk").string()};
    const tovtest::run_result r = tovtest::run_on_full_disk(o, out("disk"), out("empty"), out("after"), 24);
    ASSERT_NE(r.exit_code, tovtest::full_disk_not_mounted) << r.err;
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_NE(r.err.find("The disk is full."), std::string::npos) << r.err;
    const auto left = tree_files(out("after"));
    EXPECT_FALSE(left.empty());
    EXPECT_LT(left.size(), clean.size());
    for (const auto& [name, bytes] : left) {
        ASSERT_EQ(clean.count(name), 1u) << name << ": nothing but the reports";
        EXPECT_EQ(bytes, clean.at(name)) << name;
    }
}

TEST_F(ExportDemo, TwoExportsAtOnce) {
    ASSERT_EQ(export_to(out("alone")).exit_code, 0);
    tovtest::run_result one, two;
    std::thread first([&] { one = export_to(out("one"), {"--format", "csv,txt"}); });
    std::thread second([&] { two = export_to(out("two"), {"--format", "csv,txt"}); });
    first.join();
    second.join();
    EXPECT_EQ(one.exit_code, 0) << one.err;
    EXPECT_EQ(two.exit_code, 0) << two.err;
    const auto a = tree_files(out("one"));
    EXPECT_EQ(a, tree_files(out("two")));
    for (const auto& [name, bytes] : tree_files(out("alone"))) EXPECT_EQ(a.at(name), bytes) << name;
}

// On a terminal the export draws no screen and reads no key: a progress
// line on standard error, overwritten by the next, and the last one kept;
// standard error sent to a file on the same terminal gets none.
TEST_F(ExportDemo, AProgressLineOnATerminalOnly) {
    TOV_SKIP_WITHOUT_TMUX();
    tovtest::tmux_pane pane("export-progress");
    std::string command = "env -u TOV_KEYS -u TOV_SCREEN";
    for (const auto& [name, value] : class_run().env) command += " '" + name + "=" + value + "'";
    command += " " + std::string(TOV_BIN_DIR) + "/tovreprt --export ";
    const std::string quiet = (pane.dir() / "quiet.err").string();
    pane.start_recorded("cd '" + class_dir.string() + "'\n" + command + "'" + out("tty").string() + "'; echo rc=$?\n" +
                        command + "'" + out("tty-quiet").string() + "' 2>'" + quiet + "'; echo rc=$? FINISHED\n" +
                        "sleep 60\n");
    const std::string raw = pane.raw("FINISHED", 60000);
    ASSERT_NE(raw, "");
    // 1 roster, 25 parent reports, 2 grids of each of the 22 lessons.
    EXPECT_NE(raw.find("Reports: 1 of 70\r"), std::string::npos) << raw.substr(0, 400);
    EXPECT_NE(raw.find("Reports: 70 of 70\r"), std::string::npos);
    EXPECT_EQ(raw.find("\x1b[?1049h"), std::string::npos) << "no screen";
    EXPECT_NE(raw.find("rc=0\r\n"), std::string::npos);
    EXPECT_NE(raw.find("rc=0 FINISHED"), std::string::npos);
    EXPECT_EQ(tovtest::read_text(quiet), "");
    EXPECT_EQ(tree_files(out("tty")), tree_files(out("tty-quiet")));
}

}  // namespace
