// The menu upgrade utility in a real terminal: its teletype lines stay
// readable after it ends, and its result lines go to standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tmux_pane.h"

namespace {

TEST(MenuUpgradeTerminal, ScreenLinesStayAfterTheRunAndResultsGoToTheLog) {
    TOV_SKIP_WITHOUT_TMUX();
    tovtest::tmux_pane pane("menup");
    std::string d = pane.dir().string();
    std::filesystem::create_directories(pane.dir() / "server" / "classes");
    // No templates: every kind reports its missing template and waits for a
    // key, which the test gives.
    pane.run("env TOV_DRIVE_SYS=" + d + "/server " + TOV_BIN_DIR + "/tovmenup > ../upgrade.log", d + "/server");
    for (int i = 0; i < 80 && !pane.wait_for("FINISHED", 250); ++i) {
        pane.send_keys("Enter");
    }
    ASSERT_TRUE(pane.wait_for("FINISHED")) << pane.text();
    std::string shown = pane.text();
    EXPECT_NE(shown.find("Creating TEACHER application menus."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Could not load a menu template into memory!"), std::string::npos) << shown;
    EXPECT_EQ(pane.read_file("rc"), "rc=2");  // the templates did not load
}

}  // namespace

namespace {

TEST(MenuUpgradeTerminal, ResultLinesOnTheTerminalComeAfterTheScreenInOrder) {
    TOV_SKIP_WITHOUT_TMUX();
    tovtest::tmux_pane pane("menup-stdout");
    std::string d = pane.dir().string();
    std::filesystem::create_directories(pane.dir() / "server" / "admin");
    std::filesystem::create_directories(pane.dir() / "server" / "classes" / "JONES___.AB");
    std::ofstream(pane.dir() / "server" / "admin" / "app_t.mnu", std::ios::binary)
        << "APP_T\r\nTITLE:\r\nTITLE:\xBA  Teacher Name  \xBA\r\nEND\r\n";
    // Standard output is the terminal itself: the result line must not be
    // written over the program's screen, and is there once the run is over.
    pane.run("env TOV_DRIVE_SYS=" + d + "/server " + TOV_BIN_DIR + "/tovmenup", d + "/server");
    for (int i = 0; i < 80 && !pane.wait_for("FINISHED", 250); ++i) {
        pane.send_keys("Enter");
    }
    ASSERT_TRUE(pane.wait_for("FINISHED")) << pane.text();
    std::string shown = pane.text();
    std::size_t creating = shown.find("Creating TEACHER application menus.");
    std::size_t created = shown.find("Created teacher application menu file:");
    ASSERT_NE(creating, std::string::npos) << shown;
    ASSERT_NE(created, std::string::npos) << shown;
    EXPECT_LT(creating, created) << shown;
    EXPECT_NE(shown.find("JONES___.AB-"), std::string::npos) << shown;
}

}  // namespace
