// Lists and forms in a real terminal: box drawing on the screen, and the
// terminal's keys (arrows, PgDn, Ins, function keys, Backspace) arriving as
// the toolkit expects them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/tmux_pane.h"

namespace {

class WidgetsTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        TOV_SKIP_WITHOUT_TMUX();
    }
    // Starts tovwidgets with its output in a file; FINISHED shows when it ends.
    void start(tovtest::tmux_pane& pane, const std::string& scenario) {
        pane.run(std::string(TOV_BIN_DIR) + "/tovwidgets " + scenario + " > out.txt");
    }
};

TEST_F(WidgetsTerminal, ListKeysArriveAndTheWindowIsDrawn) {
    tovtest::tmux_pane pane("widgets-list");
    start(pane, "list30");
    ASSERT_TRUE(pane.wait_for("Highlighted Item 1 of 30")) << pane.text();
    std::string shown = pane.text();
    EXPECT_NE(shown.find("╔══════"), std::string::npos) << shown;
    EXPECT_NE(shown.find("┌Students──"), std::string::npos) << shown;
    EXPECT_NE(shown.find("End─PgDn┘"), std::string::npos) << shown;

    pane.send_keys("Down Down");
    ASSERT_TRUE(pane.wait_for("Highlighted Item 3 of 30")) << pane.text();
    pane.send_keys("PgDn");
    ASSERT_TRUE(pane.wait_for("Highlighted Item 22 of 30")) << pane.text();
    pane.send_keys("End");
    ASSERT_TRUE(pane.wait_for("Highlighted Item 30 of 30")) << pane.text();
    pane.send_keys("Home");
    ASSERT_TRUE(pane.wait_for("Highlighted Item 1 of 30")) << pane.text();
    pane.send_keys("s m");
    ASSERT_TRUE(pane.wait_for("Highlighted Item 21 of 30")) << pane.text();
    pane.send_keys("IC F10");
    ASSERT_TRUE(pane.wait_for("FINISHED")) << pane.text();
    std::string out = tovtest::read_text(pane.dir() / "out.txt");
    EXPECT_NE(out.find("run marked=1"), std::string::npos) << out;
    EXPECT_NE(out.find("pane1 last_key=4400 current=20"), std::string::npos) << out;
}

TEST_F(WidgetsTerminal, FormEditingKeysArrive) {
    tovtest::tmux_pane pane("widgets-form");
    start(pane, "form-long");
    ASSERT_TRUE(pane.wait_for("[F10]=Save Changes")) << pane.text();
    pane.send_keys("h e l l o BSpace Home X Right DC Tab 9 F10");
    ASSERT_TRUE(pane.wait_for("FINISHED")) << pane.text();
    std::string out = tovtest::read_text(pane.dir() / "out.txt");
    EXPECT_NE(out.find("form key=4400 field=2 [Xel] [92]"), std::string::npos) << out;
}

// The divide trap is answered from its signal handler: the terminal is given
// back, the fatal text written to it, and a key ends the program with 3.
TEST_F(WidgetsTerminal, DivisionByZeroShowsItsMessageAndWaitsForAKey) {
    tovtest::tmux_pane pane("widgets-divide");
    std::string d = pane.dir().string();
    pane.start("cd " + d + "; " + TOV_BIN_DIR + "/tovwidgets divide > out.txt; echo EXIT=$?; sleep 60\n");
    ASSERT_TRUE(pane.wait_for("Press any key")) << pane.text();
    std::string shown = pane.text();
    EXPECT_NE(shown.find("Integer divide by 0 in"), std::string::npos) << shown;
    EXPECT_NE(shown.find("This Program"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("EXIT="), std::string::npos) << shown;
    pane.send_keys("x");
    ASSERT_TRUE(pane.wait_for("EXIT=3")) << pane.text();
}

// A fatal stop of an interactive program: its message, after the key that
// answers it, is all the program leaves on the shell's screen.
TEST_F(WidgetsTerminal, FatalMessageIsAllThatStaysAfterTheProgram) {
    tovtest::tmux_pane pane("widgets-fatal");
    std::string d = pane.dir().string();
    pane.start("cd " + d + "; echo BEFORE; " + TOV_BIN_DIR + "/tovwidgets corners; echo EXIT=$?; sleep 60\n");
    ASSERT_TRUE(pane.wait_for("Press any key")) << pane.text();
    pane.send_keys("x");
    ASSERT_TRUE(pane.wait_for("EXIT=3")) << pane.text();
    EXPECT_EQ(pane.shown_rows(),
              "BEFORE\n\nInvalid Corners Specified for Window in\nThis Program\nPress any key\nEXIT=3");
}

}  // namespace
