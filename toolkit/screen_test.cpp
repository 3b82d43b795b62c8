/*
 * Drives the screen primitives and compares what they leave behind: characters and attributes read
 * straight from video memory, plus the output and cursor positions. ScreenTest starts its tests
 * from a full-screen window, attribute 7 and a cleared screen, because that state sits in the
 * shared display and outlives a test. Expected positions are 1-based screen coordinates, while
 * window_goto takes coordinates relative to the window set before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/video.h"
#include "toolkit/clock.h"
#include "toolkit/display.h"
#include "toolkit/region.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

// Text of screen row `row` (1-based), columns from..to.
std::string screen_text(int row, int from = 1, int to = 80) {
    // Two bytes per cell, 80 cells per row, character first: row 2, column 1 is byte (1 * 80 + 0)
    // * 2 = 160.
    std::string s;
    const std::uint8_t* mem = platform::video_memory();
    for (int c = from; c <= to; ++c) {
        s += static_cast<char>(mem[((row - 1) * 80 + (c - 1)) * 2]);
    }
    return s;
}

int attribute_at(int row, int column) {
    return platform::video_memory()[((row - 1) * 80 + (column - 1)) * 2 + 1];
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_window(1, 1, 80, 25);
        the_display().screen.attribute = 7;
        clear_screen();
    }
};

TEST_F(ScreenTest, WindowGotoBeyondRightEdgeMovesToNextRow) {
    set_window(11, 6, 20, 8);  // 10 columns, 3 rows
    // Column 11 is one past the 10 columns, so it means column 1 of window row 2: screen row 6 + 1
    // = 7, column 11.
    window_goto(1, 11);
    EXPECT_EQ(the_display().screen.output_position.row, 7);
    EXPECT_EQ(the_display().screen.output_position.column, 11);
}

TEST_F(ScreenTest, WindowGotoBelowBottomScrollsInsteadOfLeaving) {
    set_window(11, 6, 20, 8);
    window_goto(1, 1);
    put_text("first");
    window_goto(3, 1);
    put_text("third");
    window_goto(3, 11);  // wraps to row 4, which is below: scroll
    // Window row 3 is screen row 8. The scroll drops "first" from row 6 and lifts "third" from row
    // 8 to row 7.
    EXPECT_EQ(the_display().screen.output_position.row, 8);
    EXPECT_EQ(the_display().screen.output_position.column, 11);
    EXPECT_EQ(screen_text(6, 11, 20), "          ");
    EXPECT_EQ(screen_text(7, 11, 20), "third     ");
    EXPECT_EQ(screen_text(8, 11, 20), "          ");
}

TEST_F(ScreenTest, PutCharWrapsAtTheEdgeOnlyAfterWritingBeyondIt) {
    set_window(1, 1, 5, 3);
    window_goto(1, 1);
    put_text("abcde");
    // After the last column the position lies one beyond the edge.
    EXPECT_EQ(the_display().screen.output_position.column, 6);
    put_char('f');  // written beyond the edge, then carried to the next row
    EXPECT_EQ(the_display().screen.output_position.row, 2);
    EXPECT_EQ(the_display().screen.output_position.column, 1);
    EXPECT_EQ(screen_text(1, 1, 6), "abcdef");
}

TEST_F(ScreenTest, PutPadded) {
    struct {
        const char* text;
        int width;
        const char* shown;
    } cases[] = {
        {"Jones, Mary", 8, "Jones,"},
        {"Ann", 8, "Ann   "},
        {"", 4, "  "},
        {"abc", 2, ""},
    };
    for (const auto& c : cases) {
        the_display().screen.attribute = 7;
        clear_screen();
        the_display().screen.attribute = 0x1F;
        put_padded(c.text, 1, 1, c.width);
        // put_padded shows width - 2 characters, so width 8 cuts "Jones, Mary" to "Jones,".
        // Comparing 12 columns also catches output beyond that.
        std::string expected = std::string(c.shown) + std::string(12 - std::string(c.shown).size(), ' ');
        EXPECT_EQ(screen_text(1, 1, 12), expected) << c.text << " width " << c.width;
        // Padding blanks look like cleared cells; the attribute of the last padded column tells
        // them apart. Width 2 has no such column.
        if (c.width > 2) {
            EXPECT_EQ(attribute_at(1, c.width - 2), 0x1F);
        }
    }
}

TEST_F(ScreenTest, PutNumber) {
    struct {
        unsigned value;
        const char* text;
    } cases[] = {{0, "0"}, {65535, "65535"}, {1987, "1987"}};
    for (const auto& c : cases) {
        clear_screen();
        window_goto(1, 1);
        put_number(c.value);
        EXPECT_EQ(screen_text(1, 1, 6), std::string(c.text) + std::string(6 - std::string(c.text).size(), ' '));
    }
}

TEST_F(ScreenTest, ScrollDownOpensTopRowInCurrentAttribute) {
    set_window(1, 1, 10, 2);
    window_goto(1, 1);
    put_text("top");
    // Changed after "top" is written, so 0x17 in row 1 has to come from scroll_down.
    the_display().screen.attribute = 0x17;
    scroll_down();
    EXPECT_EQ(screen_text(1, 1, 3), "   ");
    EXPECT_EQ(attribute_at(1, 1), 0x17);
    EXPECT_EQ(screen_text(2, 1, 3), "top");
}

TEST_F(ScreenTest, CursorShapeHideAndShow) {
    set_cursor_shape(6, 7);
    hide_cursor();
    // The start line is in the high byte; hiding sets bit 0x20 there, 0x06 becoming 0x26, and
    // showing clears it again.
    EXPECT_EQ(get_cursor_shape(), (0x26 << 8) | 7);
    show_cursor();
    EXPECT_EQ(get_cursor_shape(), (6 << 8) | 7);
    set_cursor(5, 10);
    EXPECT_EQ(get_cursor(), 5 * 256 + 10);
}

TEST_F(ScreenTest, TeletypeWritesInAttributeAndScrollsAtBottom) {
    set_cursor(25, 79);
    the_display().screen.attribute = 0x4F;
    tty_put_text("ab\nc");
    // "a" at column 79, "b" at 80; the wrap after "b" and the line feed
    // each scroll the screen.
    EXPECT_EQ(screen_text(23, 79, 80), "ab");
    EXPECT_EQ(attribute_at(23, 79), 0x4F);
    EXPECT_EQ(screen_text(25, 1, 1), "c");
    EXPECT_EQ(get_cursor(), 25 * 256 + 2);
}

TEST_F(ScreenTest, RestoringTwicePutsTheSameCellsBackTwice) {
    // 80 * 25 cells of two bytes, enough for a whole screen; this region takes 7 * 3 cells.
    std::uint8_t area[4000];
    window_goto(3, 3);
    put_text("under");
    the_display().saved_region = {2, 2, 8, 4, area};
    save_region();
    set_window(2, 2, 8, 4);
    the_display().screen.attribute = 0x30;
    clear_window();
    set_window(1, 1, 80, 25);
    restore_region();
    EXPECT_EQ(screen_text(3, 3, 7), "under");
    window_goto(1, 1);
    put_text("elsewhere");
    // The first restore must leave the saved cells intact for this one. "elsewhere" in row 1 lies
    // outside the region, so it has to survive.
    restore_region();
    EXPECT_EQ(screen_text(3, 3, 7), "under");
    EXPECT_EQ(screen_text(1, 1, 9), "elsewhere");
}

TEST(ClockTest, BeepOutsideAudibleRangeIsRefused) {
    // beep returns 1 for a refused frequency and 0 otherwise; 20 and 40000 lie outside the range,
    // 300 inside.
    EXPECT_EQ(beep(20, 4), 1);
    EXPECT_EQ(beep(40000, 4), 1);
    EXPECT_EQ(beep(300, 4), 0);
}

}  // namespace

}  // namespace toolkit
