// The main menu "Class Reporting Options" through scripted mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "logreview/class_tree_test.h"

namespace logreview {

namespace {

using logreview_test::shows;
using MainMenu = logreview_test::ClassTreeRun;

const int item_rows[] = {9, 11, 13, 15};

// The row of the highlighted item: the one drawn bright white on black.
int highlighted_row(const tovtest::frame& f) {
    // 0 means that no item is highlighted and -1 that more than one is. Since -1 is not 0 either,
    // a third match leaves it at -1, and neither value can pass for one of the rows.
    int found = 0;
    for (int row : item_rows) {
        // Column 23 is the first cell of an item, the one with the bullet. 0x0F is bright white
        // (15) on black (0).
        if (tovtest::attribute(f, row, 23) == 0x0F) {
            found = found == 0 ? row : -1;
        }
    }
    return found;
}

TEST_F(MainMenu, ShowsFourItemsOverTheClassWindow) {
    tovtest::run_result r = run_class("Esc");
    ASSERT_EQ(r.exit_code, 0);
    // One frame stands for each wait for a key and one for the exit: a single Esc gives the menu
    // and the exit frame.
    ASSERT_EQ(r.frames.size(), 2u);
    const tovtest::frame& menu = r.frames[0];
    EXPECT_EQ(tovtest::screen(menu),
              "╔══════════════════════════════════════════════════════════════════════════════╗\n"
              "║                               Grade 5 Science                                ║\n"
              "║                           Class Reporting Options                            ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                     ∙Review Student Activity Report for Parents              ║\n"
              "║                                                                              ║\n"
              "║                     ∙Review Activities Mastered Report                       ║\n"
              "║                                                                              ║\n"
              "║                     ∙Review Class Roster Report                              ║\n"
              "║                                                                              ║\n"
              "║                     ∙Review Class Summary Report                             ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                                                                              ║\n"
              "║                    [F1]=Help  [F10]=Continue  [Esc]=Exit                     ║\n"
              "╚══════════════════════════════════════════════════════════════════════════════╝\n");
    EXPECT_EQ(highlighted_row(menu), 9);
    // The whole width of the item, the padding included, is highlighted.
    EXPECT_EQ(tovtest::attribute(menu, 9, 65), 0x0F);
    // An item is 43 cells wide from column 23, so column 65 is its last cell and column 66 already
    // has the window's colour.
    EXPECT_EQ(tovtest::attribute(menu, 9, 66), 0x17);
    EXPECT_EQ(tovtest::attribute(menu, 11, 23), 0x17);
    EXPECT_FALSE(menu.cursor_shown);
}

// Mode 7 is the monochrome text mode. highlighted_row looks for 0x0F and would find nothing here,
// so the attributes are compared directly: 0x70 for the highlighted item, 0x07 for the other items
// and the frame of the window.
TEST_F(MainMenu, MonochromeHighlightIsReverse) {
    tovtest::run_result r = run_class("Esc", {{"TOV_VIDEO_MODE", "7"}});
    ASSERT_EQ(r.exit_code, 0);
    const tovtest::frame& menu = r.frames[0];
    EXPECT_TRUE(shows(menu, "Class Reporting Options"));
    EXPECT_EQ(tovtest::attribute(menu, 9, 23), 0x70);
    EXPECT_EQ(tovtest::attribute(menu, 11, 23), 0x07);
    EXPECT_EQ(tovtest::attribute(menu, 1, 1), 0x07);
}

// The rows follow the item order 9, 11, 13, 15. Four times Down goes 9, 11, 13, 15 and stays at
// 15, without a beep, because the last item is its own next field. Left and Right leave the row
// alone, because each item is its own alternative.
TEST_F(MainMenu, UpAndDownStopAtTheFirstAndLastItem) {
    struct {
        const char* keys;
        int row;
        int beeps;
    } cases[] = {
        {"Up", 9, 0},
        {"Down", 11, 0},
        {"Down Down Down", 15, 0},
        {"Down Down Down Down", 15, 0},
        {"Down Up", 9, 0},
        {"Down Left Right", 11, 0},
        {"=x", 9, 1},  // nothing can be typed
    };
    for (const auto& c : cases) {
        tovtest::run_result r = run_class(std::string(c.keys) + " Esc");
        ASSERT_EQ(r.exit_code, 0) << c.keys;
        ASSERT_GE(r.frames.size(), 2u);
        // The last frame belongs to the exit, so the one before it shows the menu as it stood when
        // the closing Esc was read, after all keys of the case.
        const tovtest::frame& last_wait = r.frames[r.frames.size() - 2];
        EXPECT_EQ(highlighted_row(last_wait), c.row) << c.keys;
        // Beeps are summed over all frames, so a beep at any key of the case counts, not just one
        // at the last key.
        std::size_t beeps = 0;
        for (const auto& f : r.frames) {
            beeps += f.beeps.size();
        }
        EXPECT_EQ(beeps, static_cast<std::size_t>(c.beeps)) << c.keys;
    }
}

TEST_F(MainMenu, HelpShowsTheMenuHelpFileUntilEsc) {
    write("TOVREPRT.HLP", "$tMenu Help$tPick a report.\r\n$b[Esc]=Exit Help$b");
    // Five keys give six frames: the menu, the menu after Down, the help, the help still there
    // after Enter, the menu again and the exit. The first Esc closes the help and the second the
    // menu.
    tovtest::run_result r = run_class("Down F1 Enter Esc Esc");
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.frames.size(), 6u);
    const tovtest::frame& help = r.frames[2];
    EXPECT_TRUE(shows(help, "Menu Help")) << tovtest::screen(help);
    EXPECT_TRUE(shows(help, "Pick a report.")) << tovtest::screen(help);
    // A beep is recorded in the frame on which the key was pressed, so the one for Enter stands in
    // frame 2 and not in frame 3.
    EXPECT_EQ(r.frames[2].beeps.size(), 1u);  // Enter does not remove it
    EXPECT_TRUE(shows(r.frames[3], "Menu Help"));
    // Esc removes the box; the menu goes on where it was.
    EXPECT_FALSE(shows(r.frames[4], "Menu Help"));
    EXPECT_EQ(highlighted_row(r.frames[4]), 11);
    // Frame 1 is the menu after Down, before the help was opened; equal texts show that the box
    // left nothing behind on the screen.
    EXPECT_EQ(tovtest::screen(r.frames[4]), tovtest::screen(r.frames[1]));
}

// No TOVREPRT.HLP is written here, so the box has to come from the fallback text that main_menu
// hands to run_menu.
TEST_F(MainMenu, MissingHelpFileShowsTheFallbackBox) {
    tovtest::run_result r = run_class("F1 Esc Esc");
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.frames.size(), 4u);
    const tovtest::frame& box = r.frames[1];
    // The box is 23 columns wide from column 29. The fallback text is a single string, so its
    // break after "No help" comes from the layout in the box.
    EXPECT_EQ(tovtest::text_at(box, 12, 29, 23), "║   No help           ║") << tovtest::screen(box);
    EXPECT_EQ(tovtest::text_at(box, 13, 29, 23), "║     available.      ║");
    EXPECT_EQ(tovtest::text_at(box, 16, 29, 23), "║   [Esc]=Exit Help   ║");
    // An error box: bright white on red.
    EXPECT_EQ(tovtest::attribute(box, 12, 32), 0x4F);
    // Frame 2 follows the Esc that closes the box and must match the menu as first drawn.
    EXPECT_EQ(tovtest::screen(r.frames[2]), tovtest::screen(r.frames[0]));
}

TEST_F(MainMenu, EscEndsTheProgramWithPleaseWait) {
    tovtest::run_result r = run_class("Down Down Esc");
    EXPECT_EQ(r.exit_code, 0);
    // Three keys give three waits and then the exit frame, which is the last one at index 3.
    ASSERT_EQ(r.frames.size(), 4u);
    EXPECT_EQ(r.frames[3].kind, "exit");
    EXPECT_TRUE(shows(r.frames[3], "Please wait...")) << tovtest::screen(r.frames[3]);
    // The notice stands over the menu.
    EXPECT_TRUE(shows(r.frames[3], "Class Reporting Options"));
}

TEST_F(MainMenu, EnterAndF10OnTheFirstItemOpenThePeriodScreenAndEscComesBack) {
    for (const char* key : {"Enter", "F10"}) {
        // The first Esc leaves the period screen and the second the menu. The four frames are the
        // menu, the period screen, the menu again and the exit; a flow that reported an error
        // would end the loop without the second menu.
        tovtest::run_result r = run_class(std::string(key) + " Esc Esc");
        ASSERT_EQ(r.exit_code, 0) << key;
        ASSERT_EQ(r.frames.size(), 4u) << key;
        EXPECT_TRUE(shows(r.frames[1], "Report Today's Activity")) << tovtest::screen(r.frames[1]);
        // Back on the menu, drawn anew with item 1 highlighted.
        EXPECT_EQ(tovtest::screen(r.frames[2]), tovtest::screen(r.frames[0])) << key;
        // main_loop sets the choice to 1 on each pass and run_menu starts at its first field, so
        // the highlight is on row 9 after a flow.
        EXPECT_EQ(highlighted_row(r.frames[2]), 9);
        EXPECT_TRUE(shows(r.frames[3], "Please wait..."));
    }
}

// The help files that come with the program, on the screens that name them:
// each lays out in its box (no markup complaint) and shows its title.
TEST_F(MainMenu, ShippedHelpFilesShowOnTheirScreens) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TOV_SOURCE_DIR) / "logreview" / "help")) {
        // The files go into the test's own tree before the first run, so all cases below find them
        // there.
        std::filesystem::copy_file(entry.path(), root / entry.path().filename());
    }
    struct {
        const char* keys;  // ends on F1
        const char* title;
    } cases[] = {
        {"F1", "CLASS REPORTING OPTIONS"},
        {"Enter F1", "REPORT PERIOD"},
        {"Enter Down F1", "ON AND BEFORE A DATE"},
        {"Enter Down Down F1", "ON AND AFTER A DATE"},
        {"Enter Down Down Down F1", "BETWEEN TWO DATES"},
        {"Enter Down Down Down Down F1", "ALL ACTIVITY"},
        {"Enter Down Enter F1", "ENTERING A DATE"},
    };
    // No Esc follows F1 in these scripts: the frame of interest is the one reached after the last
    // key, while the help is still open.
    for (const auto& c : cases) {
        tovtest::run_result r = run_class(c.keys);
        // The frame at index 0 comes before the first key, so the number of keys read is the index
        // of the frame after the last one. "Enter F1" reads two keys, and its help is frame 2.
        std::size_t shown = logreview_test::key_reads(c.keys);
        ASSERT_GT(r.frames.size(), shown) << c.keys;
        EXPECT_TRUE(shows(r.frames[shown], c.title)) << c.keys << "\n" << tovtest::screen(r.frames[shown]);
        EXPECT_TRUE(shows(r.frames[shown], "[Esc]=Exit Help")) << c.keys;
        EXPECT_EQ(r.err, "") << c.keys;
    }
}

}  // namespace

}  // namespace logreview
