// A power cut at any change the report program makes to a file, and just
// after it ends. No rerun repeats those changes, so the files the cut leaves
// are checked themselves: a deleted log is there whole or gone, never cut; a
// report saved over an old file is the old one or the whole new one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "formats/log_builder.h"
#include "formats/roster.h"
#include "formats/user_id.h"
#include "logreview/class_tree_test.h"
#include "logreview/report_program.h"
#include "platform/dos_files.h"
#include "tests/support/files.h"
#include "tests/support/run_stop.h"
#include "toolkit/toolkit.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;
using tovtest::run_stop;

class ReportPowerCut : public logreview_test::ClassTreeRun {
protected:
    // The program as the class menu starts it, in a forked process, cut at
    // its k-th change to a file or, past the last, as it ends. Without a
    // cut (k = 0) the number of changes it made; with one, 7 once cut.
    int run_cut(const std::string& keys, int k, run_stop s = run_stop::cut_dropping_writes) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            for (const auto& [name, value] : std::map<std::string, std::string>{
                     {"C", "SCI"}, {"D", "SMITH"}, {"ID", "root"}, {"TOV_DRIVE_T", root.string()},
                     {"TOV_DRIVE_H", (root / "H").string()}, {"TOV_TODAY", "20261222"}, {"TOV_KEYS", keys}})
                setenv(name.c_str(), value.c_str(), 1);
            unsetenv("TOV_SCREEN");
            if (chdir(root.c_str()) != 0 || std::freopen("/dev/null", "w", stderr) == nullptr) std::_Exit(126);
            tovtest::plan_stop(k, s);
            toolkit::program_start(logreview::identity, true);
            const char* argv[] = {"tovreprt", nullptr};
            run_report_program(1, argv);
            tovtest::stop_at_end();
            std::_Exit(tovtest::planned.seen);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log_name = formats::user_file_name("DOEA", '@');
    std::string log;

    void SetUp() override {
        ClassTreeRun::SetUp();
        fs::create_directories(root / "H");
        std::vector<std::uint8_t> roster;
        formats::encode_roster_record({"Doe, Ann", "DOEA", "\\STUDENTS\\MENUS\\DOEA"}, &roster);
        write("CLASSES/SMITH/SCI/SCI.USE", std::string(roster.begin(), roster.end()));
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < 40; ++i) {
            formats::log_block_builder run("MATH", 10, 0, 10, 20);
            run.text(formats::TUPLE_PROGRAM_TITLE, "Math");
            run.append_to(&bytes);
        }
        log.assign(bytes.begin(), bytes.end());
        write(log_name, log);
    }
};

TEST_F(ReportPowerCut, DeletedLogIsThereWholeOrGone) {
    // All activity, Del on the student, F10, Y; then back to the menu and out.
    const std::string keys = "Enter Down Down Down Down F10 Del F10 =Y Esc Esc Esc";
    const int total = run_cut(keys, 0);
    ASSERT_GE(total, 1);
    ASSERT_FALSE(fs::exists(root / log_name));
    for (const run_stop s : tovtest::power_cuts) {
        for (int k = 1; k <= total + 1; ++k) {
            write(log_name, log);
            EXPECT_EQ(run_cut(keys, k, s), 7) << k;
            if (fs::exists(root / log_name)) {
                EXPECT_EQ(tovtest::read_text((root / log_name).string()), log) << k << " " << tovtest::stop_name(s);
            }
        }
    }
}

// The class roster saved over an old file: after a cut the file is the old
// one or the whole new one, and the whole new one once the program went on
// from the save (a cut as it ends).
TEST_F(ReportPowerCut, RosterSavedOverAnOldFileIsOldOrWholeAndWholeOnceSaved) {
    const std::string keys = "Down Down F10 F3 Right F10 =H:\\ROSTER.TXT F10 Esc Esc Esc Esc Esc";
    const fs::path saved = root / "H" / "ROSTER.TXT";
    const std::string old = "THE ROSTER OF LAST TERM\r\n";
    write("H/ROSTER.TXT", old);
    const int total = run_cut(keys, 0);
    const std::string fresh = tovtest::read_text(saved.string());
    ASSERT_GE(total, 1);
    ASSERT_NE(fresh, old);
    ASSERT_NE(fresh.find("CLASS ROSTER REPORT"), std::string::npos) << fresh;
    for (const run_stop s : tovtest::power_cuts) {
        for (int k = 1; k <= total + 1; ++k) {
            fs::remove_all(root / "H");
            fs::create_directories(root / "H");
            write("H/ROSTER.TXT", old);
            EXPECT_EQ(run_cut(keys, k, s), 7) << k;
            const std::string now = fs::exists(saved) ? tovtest::read_text(saved.string()) : "(missing)";
            if (k <= total) {
                EXPECT_TRUE(now == old || now == fresh) << k << " " << tovtest::stop_name(s) << ": " << now;
            } else {
                EXPECT_EQ(now, fresh) << "a cut after the save, " << tovtest::stop_name(s);
            }
        }
    }
}

}  // namespace
}  // namespace logreview
