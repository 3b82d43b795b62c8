// The report program in a real terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/roster.h"
#include "tests/support/program_run.h"
#include "tests/support/tmux_pane.h"

namespace logreview {

namespace {

namespace fs = std::filesystem;

// Each test gets its own pane, and the pane's directory doubles as the program's drive T: and the
// shell's working directory. The shell leaves its notes there (before, after, rc, pid), which the
// tests read back once the screen shows that the step is over.
class TerminalRun : public ::testing::Test {
protected:
    std::unique_ptr<tovtest::tmux_pane> pane;
    std::string program = std::string(TOV_BIN_DIR) + "/tovreprt";

    void SetUp() override {
        TOV_SKIP_WITHOUT_TMUX();
        pane = std::make_unique<tovtest::tmux_pane>("reprt");
        // Only the teacher's directory is made here, with no class in it, so the class NOPE that
        // run_line asks for ends in the file error box.
        fs::create_directories(pane->dir() / "CLASSES" / "SMITH");
    }

    // The shell notes the terminal modes before and after the program.
    std::string run_line(const std::string& tail) {
        std::string d = pane->dir().string();
        return run_class_line("NOPE", "", tail);
    }
    // Both strings are joined on without a separator: more_env must begin with a space, since it
    // follows the drive T: value, and tail must bring its own ";" or "&" after the program's name.
    std::string run_class_line(const std::string& class_id, const std::string& more_env,
                               const std::string& tail) {
        std::string d = pane->dir().string();
        return "cd " + d + "; stty -g > before; echo READY; env C=" + class_id +
               " D=SMITH ID=root TOV_DRIVE_T=" + d + more_env + " " + program + tail;
    }
};

TEST_F(TerminalRun, ShowsBoxTakesEscAndLeavesTerminalClean) {
    // The rc and after files are written before FINISHED is echoed, so they can be read as soon as
    // that word shows. The sleep holds the shell there while the test looks at the pane.
    pane->start(run_line("; echo \"rc=$?\" > rc; stty -g > after; echo FINISHED; sleep 60\n"));
    ASSERT_TRUE(pane->wait_for("FILE ERROR")) << pane->text();
    std::string shown = pane->text();
    EXPECT_NE(shown.find("╔══════════════════════╗"), std::string::npos) << shown;
    EXPECT_NE(shown.find(".ITM file could"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[Esc]=Continue."), std::string::npos) << shown;
    EXPECT_EQ(shown.find("READY"), std::string::npos) << "the program draws on its own screen";
    // Bright white on red.
    EXPECT_NE(pane->tmux("capture-pane -e -p -t t").find("\x1b[97m\x1b[41m"), std::string::npos);

    pane->send_keys("Escape");
    ASSERT_TRUE(pane->wait_for("FINISHED")) << pane->text();
    shown = pane->text();
    EXPECT_NE(shown.find("READY"), std::string::npos) << "the shell's screen is back";
    EXPECT_EQ(shown.find("FILE ERROR"), std::string::npos) << shown;
    EXPECT_EQ(pane->read_file("rc"), "rc=1");
    // Without this check two empty files, left by a failing stty, would compare equal below and
    // prove nothing.
    EXPECT_FALSE(pane->read_file("before").empty());
    EXPECT_EQ(pane->read_file("after"), pane->read_file("before")) << "terminal modes restored";
}

// A class that exists: the menu, the period screen and back, the roster
// saved on drive H:, and Esc through the closing notice.
TEST_F(TerminalRun, ReachesTheMenuSavesTheRosterAndLeaves) {
    fs::path class_dir = pane->dir() / "CLASSES" / "SMITH" / "SCI";
    fs::create_directories(class_dir);
    fs::create_directories(pane->dir() / "HOME");
    // The \x02 escape ends at the G only because G is no hex digit; a title starting with A to F
    // would be swallowed into the escape.
    std::ofstream(class_dir / "SCI.ITM", std::ios::binary) << "\x01\x02Grade 5 Science^";
    std::vector<std::uint8_t> roster;
    // Roe is stored ahead of Doe, so the order check on the saved report can pass only if the
    // program sorts the names.
    formats::encode_roster_record({"Roe, Bob", "BOB", "\\MENUS\\BOB"}, &roster);
    formats::encode_roster_record({"Doe, Ann", "ANN", "\\MENUS\\ANN"}, &roster);
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the program is started.
    std::ofstream(class_dir / "SCI.USE", std::ios::binary)
        .write(reinterpret_cast<const char*>(roster.data()), static_cast<std::streamsize>(roster.size()));
    pane->start(run_class_line("SCI", " TOV_DRIVE_H=" + (pane->dir() / "HOME").string(),
                               "; echo \"rc=$?\" > rc; stty -g > after; echo FINISHED; sleep 60\n"));
    ASSERT_TRUE(pane->wait_for("Class Reporting Options")) << pane->text();
    std::string shown = pane->text();
    EXPECT_NE(shown.find("Grade 5 Science"), std::string::npos) << shown;
    EXPECT_NE(shown.find("∙Review Class Roster Report"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[F1]=Help  [F10]=Continue  [Esc]=Exit"), std::string::npos) << shown;

    // Into the period screen and back.
    pane->send_keys("Enter");
    ASSERT_TRUE(pane->wait_for("Report All Activity")) << pane->text();
    pane->send_keys("Escape");
    // Waiting for the menu to be back keeps the next keys from reaching the period screen.
    ASSERT_TRUE(pane->wait_for("Review Class Summary Report")) << pane->text();

    // The two steps down count from where the menu stands after the return, so this line depends
    // on the order of the menu's items.
    pane->send_keys("Down Down Enter");
    ASSERT_TRUE(pane->wait_for("CLASS ROSTER REPORT")) << pane->text();
    pane->send_keys("F3");
    ASSERT_TRUE(pane->wait_for("Print the Report")) << pane->text();
    pane->send_keys("Right");
    // The closing bracket belongs to the awaited text, so the wait is for the words as the field's
    // value, not for the words alone.
    ASSERT_TRUE(pane->wait_for("Save to a File  ]")) << pane->text();
    pane->send_keys("F10");
    ASSERT_TRUE(pane->wait_for("File Name")) << pane->text();
    // With -l tmux sends the characters as they are instead of looking them up as key names.
    pane->send_keys("-l 'H:\\ROSTER.TXT'");
    ASSERT_TRUE(pane->wait_for("H:\\ROSTER.TXT")) << pane->text();
    pane->send_keys("F10");
    std::string saved;
    // The file is polled because no screen text is awaited after the save: up to 400 rounds of 50
    // ms, about 20 seconds. Roe sorts last of the two names, so seeing it means that Doe's row has
    // been written too.
    for (int i = 0; i < 400 && saved.find("Roe, Bob") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        saved = tovtest::read_text((pane->dir() / "HOME" / "ROSTER.TXT").string());
    }
    EXPECT_NE(saved.find("CLASS ROSTER REPORT"), std::string::npos) << saved;
    EXPECT_LT(saved.find("Doe, Ann"), saved.find("Roe, Bob")) << saved;

    // Back through the forms and the roster to the menu, and out.
    pane->send_keys("Escape");
    ASSERT_TRUE(pane->wait_for("Print/Save Options")) << pane->text();
    pane->send_keys("Escape");
    ASSERT_TRUE(pane->wait_for("[F3]=Print/Save")) << pane->text();
    pane->send_keys("Escape");
    ASSERT_TRUE(pane->wait_for("Class Reporting Options")) << pane->text();
    // Each Escape before this one was followed by a wait for the next screen, so this one reaches
    // the menu itself and ends the program.
    pane->send_keys("Escape");
    ASSERT_TRUE(pane->wait_for("FINISHED")) << pane->text();
    EXPECT_EQ(pane->read_file("rc"), "rc=0");
    EXPECT_EQ(pane->read_file("after"), pane->read_file("before")) << "terminal modes restored";
    EXPECT_EQ(pane->text().find("Class Reporting Options"), std::string::npos) << pane->text();
}

TEST_F(TerminalRun, TerminalIsRestoredWhenTheProgramIsKilled) {
    // The program runs in the background so that $! gives its process id; env replaces itself with
    // the program, so the id is the program's own. The wait returns when it has died, and only
    // then are the modes noted again.
    pane->start(run_line(" & echo $! > pid; wait; stty -g > after; echo FINISHED; sleep 60\n"));
    ASSERT_TRUE(pane->wait_for("FILE ERROR")) << pane->text();
    std::string pid = pane->read_file("pid");
    ASSERT_FALSE(pid.empty());
    // TERM can be caught, which gives the program its chance to put the terminal back; KILL would
    // not.
    std::system(("kill -TERM " + pid).c_str());
    ASSERT_TRUE(pane->wait_for("FINISHED")) << pane->text();
    EXPECT_EQ(pane->read_file("after"), pane->read_file("before"));
    EXPECT_EQ(pane->text().find("FILE ERROR"), std::string::npos);
}

TEST_F(TerminalRun, SmallTerminalAsksToBeEnlargedThenShowsTheScreen) {
    pane->start(run_line("; echo FINISHED; sleep 60\n"), 60, 20);
    ASSERT_TRUE(pane->wait_for("Please enlarge it.")) << pane->text();
    EXPECT_NE(pane->text().find("has 60 columns and 20 rows."), std::string::npos) << pane->text();
    pane->send_keys("Escape");  // not taken while the screen does not fit
    pane->resize(80, 25);
    // The box still being there after the resize shows that the earlier Escape was not kept for
    // it, so a second one has to close it.
    ASSERT_TRUE(pane->wait_for("FILE ERROR")) << pane->text();
    pane->send_keys("Escape");
    EXPECT_TRUE(pane->wait_for("FINISHED")) << pane->text();
}

}  // namespace

}  // namespace logreview
