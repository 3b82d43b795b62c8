/*
 * Checks message boxes on two levels. The layout tests pass a marked-up text through lay_out and
 * compare measured sizes, line starts and line texts without drawing anything. The MessageBoxTest
 * cases work on the one shared display: they show a box or request its position, then read video
 * memory, saved_region or message_anchor back. Because that state outlives a test, SetUp resets
 * the window, the colours and the position request before each of them, and a case that shows a
 * box also removes it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/video.h"
#include "toolkit/display.h"
#include "toolkit/message.h"
#include "toolkit/message_layout.h"
#include "toolkit/region.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

struct laid_out_line {
    int start;
    std::string text;
};

struct laid_out {
    message_layout layout;
    std::vector<laid_out_line> lines;
};

// The work area is one static buffer that the next call overwrites, so the lines are copied out as
// strings. That lets a test hold two results side by side, as the upper and lower case comparison
// does.
laid_out lay_out(const std::string& text, char escape = '$') {
    static std::uint8_t work_area[work_area_size];
    laid_out r;
    r.layout = layout_message(text.c_str(), text.size(), escape, work_area);
    for (int i = 0; i < r.layout.line_count; ++i) {
        const message_line& l = message_lines(work_area)[i];
        r.lines.push_back({l.column, std::string(reinterpret_cast<const char*>(l.text), l.length)});
    }
    return r;
}

// Strips blanks at the end only, so that a body line compares equal whether or not a blank follows
// its last word; leading blanks still count.
std::string trimmed(const std::string& s) {
    std::string t = s;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

TEST(MessageLayout, FileErrorBox) {
    laid_out r = lay_out("$tFILE ERROR$tLog file could not be opened.$b[Esc]=Continue$b");
    // The body has 29 characters and measures 30, one more than its length, just as the five
    // letters of "Shown" measure 6 in a later test.
    EXPECT_EQ(r.layout.measure.body_size, 30);
    EXPECT_EQ(r.layout.measure.framing_parts, 2);
    EXPECT_EQ(r.layout.width_limit, 18);
    ASSERT_EQ(r.lines.size(), 6u);
    // Centring in the 18 columns of the box: the 10 characters of the title start at (18 - 10) / 2
    // + 1 = 5, and the 14 of the bottom line at (18 - 14) / 2 + 1 = 3.
    EXPECT_EQ(r.lines[0].start, 5);
    EXPECT_EQ(r.lines[0].text, "FILE ERROR");
    EXPECT_EQ(r.lines[1].text, "");
    EXPECT_EQ(trimmed(r.lines[2].text), "Log file could not");
    EXPECT_EQ(r.lines[2].start, 1);
    EXPECT_EQ(trimmed(r.lines[3].text), "be opened.");
    EXPECT_EQ(r.lines[4].text, "");
    EXPECT_EQ(r.lines[5].start, 3);
    EXPECT_EQ(r.lines[5].text, "[Esc]=Continue");
    EXPECT_EQ(r.layout.box_width, 18);
    EXPECT_TRUE(r.layout.errors.empty());
}

TEST(MessageLayout, PleaseWaitWithOtherEscape) {
    laid_out r = lay_out("Please wait...", '^');
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[0].text, "");
    EXPECT_EQ(trimmed(r.lines[1].text), "Please wait...");
    EXPECT_EQ(r.lines[2].text, "");
    // The text has only 14 characters, but the box does not get narrower than the 15 that
    // minimum_width starts with.
    EXPECT_EQ(r.layout.box_width, 15);
}

TEST(MessageLayout, CentredBlockOnlyCentresItsLastLine) {
    laid_out r = lay_out("$cNo help available.$c $b[Esc]=Exit Help$b");
    ASSERT_EQ(r.lines.size(), 7u);
    EXPECT_EQ(r.lines[0].text, "");
    EXPECT_EQ(r.lines[1].text, "");
    // The first line of the block stays at column 1. Only "available." moves, to (15 - 10) / 2 + 1
    // = 3, in a box as wide as the 15 characters of the bottom line.
    EXPECT_EQ(r.lines[2].start, 1);
    EXPECT_EQ(trimmed(r.lines[2].text), "No help");
    EXPECT_EQ(r.lines[3].text, "available.");
    EXPECT_EQ(r.lines[3].start, 3);
    EXPECT_EQ(r.lines[4].text, "");
    EXPECT_EQ(r.lines[5].text, "");
    EXPECT_EQ(r.lines[6].text, "[Esc]=Exit Help");
    EXPECT_EQ(r.lines[6].start, 1);
}

TEST(MessageLayout, RunsOfBlanksCollapse) {
    laid_out r = lay_out("Sure?$b[Y]=Yes       [N]=No$b");
    EXPECT_EQ(trimmed(r.lines.back().text), "[Y]=Yes [N]=No");
    // The bottom line is measured after its blanks collapse: 7 + 1 + 6 = 14.
    EXPECT_EQ(r.layout.measure.bottom_length, 14);
}

// The line a box becomes when nobody sees the screen: title and text on one
// line, the key line left out, long words whole.
TEST(MessageLayout, PlainLine) {
    struct {
        const char* text;
        char escape;
        const char* line;
    } cases[] = {
        {"^tFile Error^tFile name - /srv/x/MAPSKILL.SUM^nDOS error is: Path not found.^bPress any key to continue^b",
         '^', "File Error: File name - /srv/x/MAPSKILL.SUM DOS error is: Path not found."},
        {"$tDeleting log file for:$t$cJONES$c$n$cAre you sure?$c$b[Y]=Yes       [N]=No$b", '$',
         "Deleting log file for: JONES Are you sure?"},
        {"Please wait ...  The file is being saved.", '^', "Please wait ... The file is being saved."},
        {"$tOnly a title$t", '$', "Only a title"},
        {"$T$tNo title  here$b$b", '$', "No title here"},
        {"^tLong^t/a/path/that/is/much/longer/than/forty/characters/FILE.SUM", '^',
         "Long: /a/path/that/is/much/longer/than/forty/characters/FILE.SUM"},
        {"$tStops$tat an $xunknown command", '$', "Stops: at an"},
    };
    // The cases pin down the separator: ": " stands only between a title and a body, so a title
    // alone or a body alone comes out bare. An unknown command ends the text, which is why "$x"
    // leaves just "at an" of the last body.
    for (const auto& c : cases) {
        EXPECT_EQ(message_plain_line(c.text, std::strlen(c.text), c.escape), c.line) << c.text;
    }
}

TEST(MessageLayout, LongWordsKeepFortyCharacters) {
    std::string word(50, 'x');
    laid_out r = lay_out(word);
    // A word of 50 letters widens the box to 40 and no further; the ten letters beyond that are
    // missing from its line.
    EXPECT_EQ(r.layout.measure.minimum_width, 40);
    EXPECT_EQ(trimmed(r.lines[1].text), std::string(40, 'x'));
}

TEST(MessageLayout, CommandLettersInEitherCase) {
    laid_out lower = lay_out("$tTitle$tBody$bKeys$b");
    laid_out upper = lay_out("$TTitle$TBody$BKeys$B");
    // Must stop the test on a mismatch, since the loop below indexes both results by the length of
    // the first.
    ASSERT_EQ(lower.lines.size(), upper.lines.size());
    for (std::size_t i = 0; i < lower.lines.size(); ++i) {
        EXPECT_EQ(lower.lines[i].text, upper.lines[i].text);
        EXPECT_EQ(lower.lines[i].start, upper.lines[i].start);
    }
    EXPECT_EQ(upper.lines[0].text, "Title");
}

TEST(MessageLayout, MarkupErrorsAreReportedOncePerPass) {
    struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"$tNever closed", "TOVMSG: $T expected"},
        {"$tTitle$t$bKeys$b", "TOVMSG: body missing"},
        {"$cOpen block", "TOVMSG: $C expected"},
        {"Body$bKeys", "TOVMSG: $B expected"},
        {"Body $x more", "TOVMSG: some strange ending!"},
    };
    for (const auto& c : cases) {
        laid_out r = lay_out(c.text);
        // An assertion that ends the test here keeps errors[0] below from reading an empty vector.
        ASSERT_FALSE(r.layout.errors.empty()) << c.text;
        EXPECT_EQ(r.layout.errors[0], c.error) << c.text;
        // The text is read twice, once to measure and once to lay out, and each pass reports the
        // same error, hence two entries.
        EXPECT_EQ(std::count(r.layout.errors.begin(), r.layout.errors.end(), c.error), 2) << c.text;
    }
}

TEST(MessageLayout, TextEndsAtLengthOrZeroByte) {
    static std::uint8_t work_area[work_area_size];
    const char text[] = "Shown\0hidden";
    // The length passed is 12 and covers "hidden" too, so only the zero byte can end the text
    // after five letters. The second call has no zero byte there and must stop at the length 5
    // instead.
    message_layout l = layout_message(text, sizeof text - 1, '$', work_area);
    EXPECT_EQ(l.measure.body_size, 6);
    message_layout cut = layout_message("Shown and cut", 5, '$', work_area);
    EXPECT_EQ(cut.measure.body_size, 6);
}

TEST(MessageLayout, OversizedTextStaysInsideTheLineRecords) {
    std::string text;
    // Sixty forced breaks ask for far more than the 23 line records there are.
    for (int i = 0; i < 60; ++i) text += "$n" + std::string(40, 'a' + i % 26);
    laid_out r = lay_out(text);
    EXPECT_LE(r.layout.line_count, 23);
    for (const auto& l : r.lines) EXPECT_LE(l.text.size(), 72u);
}

// Reads characters from the screen itself, with 1-based positions and both end columns included. A
// cell is two bytes, character first, so row 10, column 35 is byte (9 * 80 + 34) * 2 = 1508.
std::string row_text(int row, int from, int to) {
    std::string s;
    for (int c = from; c <= to; ++c) s += static_cast<char>(platform::video_memory()[((row - 1) * 80 + c - 1) * 2]);
    return s;
}

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_window(1, 1, 80, 25);
        // Set before clear_screen, which fills the cells with the current attribute; 0x17 is then
        // what a removed box must leave behind.
        the_display().screen.attribute = 0x17;
        clear_screen();
        the_display().message_anchor = {0, 0, {0, 0, 0}};
    }
};

TEST_F(MessageBoxTest, DefaultPlacementCentresAndRestores) {
    const char* text = "$tFILE ERROR$tLog file could not be opened.$b[Esc]=Continue$b";
    window_goto(3, 7);
    screen_state before = the_display().screen;
    show_message(text, std::strlen(text), '$', 'E');
    // The box is the 18 text columns plus 8 for border and margins, 26 in all: (80 - 26) / 2 + 1 =
    // 28 up to 53. Its 6 lines and two border rows fill rows 9 to 16.
    EXPECT_EQ(the_display().saved_region.box_left, 28);
    EXPECT_EQ(the_display().saved_region.box_right, 53);
    EXPECT_EQ(the_display().saved_region.box_top, 9);
    EXPECT_EQ(the_display().saved_region.box_bottom, 16);
    // Border and text.
    EXPECT_EQ(platform::video_memory()[((9 - 1) * 80 + 27) * 2], 201);
    EXPECT_EQ(platform::video_memory()[((16 - 1) * 80 + 52) * 2], 188);
    EXPECT_EQ(platform::video_memory()[((9 - 1) * 80 + 27) * 2 + 1], 0x4F);
    // Text column 1 is box column 5: border and three blanks precede it.
    EXPECT_EQ(row_text(10, 35, 46), " FILE ERROR ");
    // Text column 1 is screen column 28 + 4 = 32, so the range 31 to 50 takes in one blank on
    // either side of the 18 characters.
    EXPECT_EQ(row_text(12, 31, 50), " Log file could not ");
    EXPECT_EQ(row_text(15, 33, 48), " [Esc]=Continue ");
    // The window, position and attribute are as before.
    EXPECT_EQ(the_display().screen.output_position.row, before.output_position.row);
    EXPECT_EQ(the_display().screen.output_position.column, before.output_position.column);
    EXPECT_EQ(the_display().screen.attribute, 0x17);
    // window_limit is kept zero-based, so 79 stands for column 80.
    EXPECT_EQ(the_display().screen.window_limit.column, 79);

    remove_message();
    EXPECT_EQ(row_text(10, 28, 53), std::string(26, ' '));
    EXPECT_EQ(platform::video_memory()[((9 - 1) * 80 + 27) * 2 + 1], 0x17);
}

TEST_F(MessageBoxTest, PleaseWaitBoxRectangle) {
    show_message("Please wait...", 14, '^', 'N');
    // The 15 columns of the smallest box plus 8 make 23, from 29 to 51; three lines and two
    // borders make five rows.
    EXPECT_EQ(the_display().saved_region.box_left, 29);
    EXPECT_EQ(the_display().saved_region.box_right, 51);
    EXPECT_EQ(the_display().saved_region.box_top, 11);
    EXPECT_EQ(the_display().saved_region.box_bottom, 15);
    remove_message();
}

TEST_F(MessageBoxTest, PlacementRequestAppliesToNextBoxOnly) {
    set_message_position("ne", 10, 20);  // box above and right of (10, 20)
    show_message("Hello", 5, '$', 'N');
    // The box ends one cell short of the requested point on both axes, so column 10 and row 20
    // stay uncovered.
    EXPECT_EQ(the_display().saved_region.box_left, 11);
    EXPECT_EQ(the_display().saved_region.box_bottom, 19);
    remove_message();
    show_message("Hello", 5, '$', 'N');
    // The request was used up by the first box, so this one is centred again, at column 29.
    EXPECT_EQ(the_display().saved_region.box_left, (80 - 15 - 8) / 2 + 1);
    remove_message();
}

TEST_F(MessageBoxTest, SetPositionChecks) {
    // Three letters and their terminator would not fit the three bytes of direction.
    set_message_position("NEW", 10, 10);  // too long: nothing changes
    EXPECT_EQ(the_display().message_anchor.column, 0);
    // The direction is stored in upper case even though the column is refused.
    set_message_position("s", 81, 10);  // column too large: direction only
    EXPECT_STREQ(the_display().message_anchor.direction, "S");
    EXPECT_EQ(the_display().message_anchor.column, 0);
    set_message_position("s", 40, 26);  // row too large cancels
    EXPECT_EQ(the_display().message_anchor.column, 0);
    set_message_position("s", 40, 12);
    EXPECT_EQ(the_display().message_anchor.column, 40);
    EXPECT_EQ(the_display().message_anchor.row, 12);
    // A request waits for the next box, and none is shown here, so it is cleared by hand.
    the_display().message_anchor = {0, 0, {0, 0, 0}};
}

TEST_F(MessageBoxTest, MonochromeKindAttributes) {
    struct {
        char kind;
        int colour, mono;
    } cases[] = {{'N', 0x30, 0x70}, {'w', 0x0E, 0x70}, {'H', 0x20, 0x07}, {'E', 0x4F, 0x0F}, {'Q', 0x4F, 0x0F}};
    // A reference, so each show_message below is followed by the position of its own box.
    const saved_region_state& region = the_display().saved_region;
    for (const auto& c : cases) {
        show_message("Hi", 2, '$', c.kind);
        EXPECT_EQ(platform::video_memory()[((region.box_top - 1) * 80 + region.box_left - 1) * 2 + 1], c.colour) << c.kind;
        remove_message();
    }
    platform::video_set_mode(7);
    // set_window reads the video mode again and updates monochrome_adapter, so it has to come
    // after the mode change, here and when colour returns.
    set_window(1, 1, 80, 25);
    for (const auto& c : cases) {
        show_message("Hi", 2, '$', c.kind);
        EXPECT_EQ(platform::video_memory()[((region.box_top - 1) * 80 + region.box_left - 1) * 2 + 1], c.mono) << c.kind;
        remove_message();
    }
    platform::video_set_mode(3);
    set_window(1, 1, 80, 25);
}

}  // namespace

}  // namespace toolkit
