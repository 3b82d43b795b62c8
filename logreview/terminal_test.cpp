// The report program in a real terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/roster.h"
#include "tests/support/latin1_locale.h"
#include "tests/support/program_run.h"
#include "tests/support/tmux_pane.h"

namespace logreview {

namespace {

namespace fs = std::filesystem;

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
    std::string run_class_line(const std::string& class_id, const std::string& more_env,
                               const std::string& tail) {
        std::string d = pane->dir().string();
        return "cd " + d + "; stty -g > before; echo READY; " + program_line(class_id, more_env) + tail;
    }
    std::string program_line(const std::string& class_id, const std::string& more_env) {
        return "env C=" + class_id + " D=SMITH ID=root TOV_DRIVE_T=" + pane->dir().string() + more_env +
               " " + program;
    }

    // SMITH's class SCI with three students, one with a letter beyond
    // ASCII (u umlaut in code page 437), and a drive H: beside it.
    void write_class() {
        fs::path class_dir = pane->dir() / "CLASSES" / "SMITH" / "SCI";
        fs::create_directories(class_dir);
        fs::create_directories(pane->dir() / "HOME");
        std::ofstream(class_dir / "SCI.ITM", std::ios::binary) << "\x01\x02Grade 5 Science^";
        std::vector<std::uint8_t> roster;
        formats::encode_roster_record({"Roe, Bob", "BOB", "\\MENUS\\BOB"}, &roster);
        formats::encode_roster_record({"Doe, Ann", "ANN", "\\MENUS\\ANN"}, &roster);
        formats::encode_roster_record({"M\x81ller, Kai", "KAI", "\\MENUS\\KAI"}, &roster);
        std::ofstream(class_dir / "SCI.USE", std::ios::binary)
            .write(reinterpret_cast<const char*>(roster.data()), static_cast<std::streamsize>(roster.size()));
    }

    // Runs the program on the class from a shell that writes BEFORE first
    // and "AFTER rc=<exit code>" once it ends, every byte recorded;
    // `setting` (shell commands) sets the terminal and locale, after the
    // pane's own (xterm-256color, LANG=C.UTF-8, no other locale variable).
    void start_on_class(const std::string& setting) {
        write_class();
        pane->start_recorded("unset LC_ALL LC_CTYPE NO_COLOR; " + setting + (setting.empty() ? "" : "; ") +
                             "cd " + pane->dir().string() +
                             "; echo BEFORE; " + program_line("SCI", " TOV_DRIVE_H=" + (pane->dir() / "HOME").string()) +
                             "; printf 'AFTER rc=%s' $?; sleep 60\n");
    }
};

// Whether the bytes set a colour: an SGR sequence with a foreground or
// background parameter (30-49, 90-107).
bool sets_colour(const std::string& raw) {
    for (std::size_t at = raw.find("\x1b["); at != std::string::npos; at = raw.find("\x1b[", at + 1)) {
        std::size_t end = raw.find_first_not_of("0123456789;:", at + 2);
        if (end == std::string::npos || raw[end] != 'm') continue;
        std::string params = raw.substr(at + 2, end - at - 2);
        for (std::size_t p = 0; p < params.size();) {
            std::size_t q = params.find_first_of(";:", p);
            if (q == std::string::npos) q = params.size();
            int n = q > p ? std::stoi(params.substr(p, q - p)) : 0;
            if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) return true;
            p = q + 1;
        }
    }
    return false;
}

// Whether the bytes set the cursor's shape (CSI n SP q).
bool sets_cursor_shape(const std::string& raw) {
    for (std::size_t at = raw.find(" q"); at != std::string::npos; at = raw.find(" q", at + 1)) {
        if (at >= 3 && raw.compare(at - 3, 2, "\x1b[") == 0) return true;
    }
    return false;
}

// The bytes above 127.
std::string high_bytes(const std::string& raw) {
    std::string out;
    for (char c : raw) {
        if (static_cast<unsigned char>(c) > 127) out += c;
    }
    return out;
}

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
    write_class();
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
    ASSERT_TRUE(pane->wait_for("Review Class Summary Report")) << pane->text();

    pane->send_keys("Down Down Enter");
    ASSERT_TRUE(pane->wait_for("CLASS ROSTER REPORT")) << pane->text();
    pane->send_keys("F3");
    ASSERT_TRUE(pane->wait_for("Print the Report")) << pane->text();
    pane->send_keys("Right");
    ASSERT_TRUE(pane->wait_for("Save to a File  ]")) << pane->text();
    pane->send_keys("F10");
    ASSERT_TRUE(pane->wait_for("File Name")) << pane->text();
    pane->send_keys("-l 'H:\\ROSTER.TXT'");
    ASSERT_TRUE(pane->wait_for("H:\\ROSTER.TXT")) << pane->text();
    pane->send_keys("F10");
    std::string saved;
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

// Esc on the menu: "Please wait..." is sent before the program's screen is
// left, and the shell's screen is as before it, with nothing of the run on
// it.
TEST_F(TerminalRun, LeavingGivesTheShellItsScreenBack) {
    start_on_class("");
    ASSERT_TRUE(pane->wait_for("Class Reporting Options")) << pane->text();
    pane->send_keys("Escape");
    ASSERT_TRUE(pane->wait_for("AFTER rc=")) << pane->text();
    EXPECT_EQ(pane->shown_rows(), "BEFORE\nAFTER rc=0");
    std::string raw = pane->raw("AFTER rc=");
    std::size_t notice = raw.find("Please wait...");
    EXPECT_NE(notice, std::string::npos);
    EXPECT_LT(notice, raw.rfind("\x1b[?1049l")) << "the notice comes before the alternate screen ends";
}

// A terminal without an alternate screen: the last frame is cleared and
// the shell goes on from the last row.
TEST_F(TerminalRun, WithoutAnAlternateScreenTheScreenIsClearedAndTheCursorOnTheLastRow) {
    start_on_class("export TERM=vt100");
    ASSERT_TRUE(pane->wait_for("Class Reporting Options")) << pane->text();
    pane->send_keys("Escape");
    ASSERT_TRUE(pane->wait_for("AFTER rc=")) << pane->text();
    EXPECT_EQ(pane->shown_rows(), std::string(24, '\n') + "AFTER rc=0");
}

// Terminals and locales: the screen drawn in the locale's character set
// (line drawing from the terminal's own set outside UTF-8, a letter of the
// locale where it has it, ASCII otherwise), the cursor shape only where
// terminfo has it. Through the menu, the roster and the file-name form
// (where the cursor shows) and out.
TEST_F(TerminalRun, ScreensInTheLocalesCharacterSet) {
    std::string locpath = tovtest::latin1_locale_path();
    struct terminal_case {
        std::string setting;
        bool utf8;
        std::string high;  // the bytes above 127 sent, when not UTF-8
        bool cursor_shapes;  // and an alternate screen: the terminal is xterm's
    };
    std::vector<terminal_case> cases = {
        {"export LANG=C", false, "", true},
        {"unset LANG", false, "", true},
        {"export TERM=vt100 LC_ALL=C", false, "", false},
        {"export LANG=C.UTF-8 TERM=vt100", true, "", false},
    };
    if (!locpath.empty()) {
        // Its u umlaut is one byte, the rest (lines, bullets) is not in it.
        cases.push_back({"export LOCPATH=" + locpath + " LANG=" + tovtest::latin1_locale_name, false,
                         "\xfc", true});
    }
    for (const terminal_case& c : cases) {
        SCOPED_TRACE(c.setting);
        pane = std::make_unique<tovtest::tmux_pane>("reprt-set");
        start_on_class(c.setting);
        ASSERT_TRUE(pane->wait_for("Class Reporting Options")) << pane->text();
        std::string coloured = pane->tmux("capture-pane -e -p -t t");
        if (c.utf8) {
            EXPECT_NE(coloured.find("╔═══"), std::string::npos) << coloured;
        } else {
            // tmux shows cells of the line-drawing set after a Shift Out.
            EXPECT_NE(coloured.find("\x0elqqq"), std::string::npos) << coloured;
            EXPECT_NE(pane->text().find(".Review Class Roster Report"), std::string::npos) << pane->text();
        }
        ASSERT_EQ(pane->walk({{"Down Down Enter", "Roe, Bob"},
                              {"F3", "Print/Save Options"},
                              {"Right F10", "File Name.."},
                              {"Escape", "Print/Save Options"},
                              {"Escape", "[F3]=Print/Save"},
                              {"Escape", "Class Reporting Options"},
                              {"Escape", "AFTER rc="}}),
                  "")
            << pane->text();
        std::string raw = pane->raw("AFTER rc=");
        if (!c.utf8) {
            std::string high = high_bytes(raw);
            EXPECT_EQ(high.find_first_not_of(c.high), std::string::npos) << high;
            EXPECT_EQ(high.empty(), c.high.empty()) << high;
        }
        EXPECT_EQ(sets_cursor_shape(raw), c.cursor_shapes);
        EXPECT_EQ(pane->shown_rows(), c.cursor_shapes ? "BEFORE\nAFTER rc=0" : std::string(24, '\n') + "AFTER rc=0");
    }
}

// NO_COLOR set and not empty: the monochrome attributes (the highlighted
// item in reverse video) and not one colour sent; set empty, it is ignored.
TEST_F(TerminalRun, NoColorShowsMonochrome) {
    struct colour_case {
        const char* setting;
        bool colours;
    };
    for (const colour_case& c : {colour_case{"export NO_COLOR=1", false}, colour_case{"export NO_COLOR=", true}}) {
        SCOPED_TRACE(c.setting);
        pane = std::make_unique<tovtest::tmux_pane>("reprt-colour");
        start_on_class(c.setting);
        ASSERT_TRUE(pane->wait_for("Class Reporting Options")) << pane->text();
        std::string coloured = pane->tmux("capture-pane -e -p -t t");
        EXPECT_EQ(coloured.find("\x1b[7m") != std::string::npos, !c.colours) << coloured;
        pane->send_keys("Escape");
        ASSERT_TRUE(pane->wait_for("AFTER rc=")) << pane->text();
        EXPECT_EQ(sets_colour(pane->raw("AFTER rc=")), c.colours);
    }
}

}  // namespace

}  // namespace logreview
