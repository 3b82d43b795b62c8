// Scrolling lists as the user meets them: key sequences through scripted
// mode, checked against the frames and what the caller reads afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "tests/scripted_run.h"

namespace {

// Runs scrolling lists through key sequences and compares the frames, the beeps and the pane state
// printed after a run. ListTest::run starts a scenario, pane_after reads the last report of a pane
// back into this struct, and ListKeys repeats that for a table of keys. Item numbers count from 0,
// while the counter in the border counts from 1. The -99 defaults match no expected value, not
// even the -1 of a pane without a highlight, so a missing report fails the checks on current and
// top.
struct pane_result {
    unsigned last_key = 0;
    int current = -99;
    int top = -99;
    std::string marks;
};

// The last report of a pane in the program's output.
pane_result pane_after(const std::string& output, const std::string& pane = "pane1") {
    pane_result r;
    // The last report counts, because a scenario may run a pane twice and print it each time.
    std::size_t at = output.rfind(pane + " last_key=");
    if (at == std::string::npos) {
        return r;
    }
    // Room for the 63 characters that the format allows and the closing zero. It starts empty, so
    // a report without marks gives an empty string.
    char marks[64] = "";
    std::sscanf(output.c_str() + at + pane.size(), " last_key=%x current=%d top=%d marks=%63s",
                &r.last_key, &r.current, &r.top, marks);
    r.marks = marks;
    return r;
}

// The full-screen list: box rows 3 and 23, items rows 4 to 22 in columns 3
// to 78.
constexpr int first_row = 4;
constexpr int top_border = 3;
constexpr int bottom_border = 23;

class ListTest : public ::testing::Test {
protected:
    tovtest::scratch_dir scratch{"tovwidgets"};
    std::string dir = scratch.path();
    scripted_run run(const std::string& scenario, const std::string& keys) {
        return run_widgets(scenario, keys, dir);
    }
};

struct key_case {
    const char* keys;
    int current;
    int top;
    int beeps;
};

void PrintTo(const key_case& c, std::ostream* os) { *os << c.keys; }

// One row of the table is one run, with Esc added to end it, so the final Esc is not part of the
// keys listed.
class ListKeys : public ListTest, public ::testing::WithParamInterface<key_case> {};

TEST_P(ListKeys, MovesTheHighlightAndTheView) {
    const key_case& c = GetParam();
    scripted_run r = run("list30", std::string(c.keys) + " Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    pane_result p = pane_after(r.output);
    EXPECT_EQ(p.current, c.current) << c.keys;
    EXPECT_EQ(p.top, c.top) << c.keys;
    EXPECT_EQ(r.beeps(), c.beeps) << c.keys;
    EXPECT_EQ(p.last_key, 0x1Bu);
}

std::string repeat(const char* key, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        // The space goes before each key but the first, so the result can be joined to further
        // keys with one space.
        s += std::string(i ? " " : "") + key;
    }
    return s;
}

// These need names at namespace scope: key_case keeps only a pointer, and c_str() of a temporary
// would dangle by the time the tests run.
const std::string down18 = repeat("Down", 18);
const std::string down19 = repeat("Down", 19);
const std::string down20 = repeat("Down", 20);
const std::string down20_pgdn = down20 + " PgDn";
const std::string down20_pgdn_pgup = down20 + " PgDn PgUp";

// PgDn moves view and highlight by 19 alike: two Downs and PgDn give item 21 with top 19. After 20
// Downs the top is 2; PgDn makes it 21, but the highlight stops at 29 instead of 39, and PgUp then
// subtracts 19 from both, giving 10 and 2. End fills the page, so its top is 30 - 19 = 11. A
// search hit outside the view becomes the top item, as with "sm" at 20; "SMY" then finds 21 inside
// that view and leaves the top alone.
INSTANTIATE_TEST_SUITE_P(
    ThirtyItemsInNineteenRows, ListKeys,
    ::testing::Values(key_case{down18.c_str(), 18, 0, 0}, key_case{down19.c_str(), 19, 1, 0},
                      key_case{"Up", 0, 0, 1}, key_case{"Home", 0, 0, 1},
                      key_case{"PgUp", 0, 0, 1}, key_case{"PgDn", 19, 19, 0},
                      key_case{"PgDn PgDn", 19, 19, 1}, key_case{"PgDn Up", 18, 18, 0},
                      key_case{"PgDn PgUp", 0, 0, 0}, key_case{"Down Down PgDn", 21, 19, 0},
                      key_case{down20_pgdn.c_str(), 29, 21, 0},
                      key_case{down20_pgdn_pgup.c_str(), 10, 2, 0},
                      key_case{"End", 29, 11, 0}, key_case{"End Down", 29, 11, 1},
                      key_case{"End End", 29, 11, 1}, key_case{"End Home", 0, 0, 0},
                      key_case{"CtrlEnd CtrlHome", 0, 0, 0}, key_case{"Down Home", 0, 0, 0},
                      key_case{"=s", 18, 0, 0}, key_case{"=sm", 20, 20, 0},
                      key_case{"=smx", 20, 20, 1}, key_case{"=SMY", 21, 20, 0},
                      key_case{"=q", 16, 0, 0}, key_case{"=s Down =z", 29, 29, 0},
                      key_case{"=9", 0, 0, 1}, key_case{"Left Right F2", 0, 0, 3}));

TEST_F(ListTest, DownToTheLastRowShowsHomeThenScrollingShowsPgUp) {
    scripted_run r = run("list30", down19 + " Esc");
    ASSERT_EQ(r.exit_code, 0);
    // Box columns 2 to 79: "Home" ends two columns left of "PgUp", which ends
    // next to the right corner.
    const screen_frame& start = r.at_key(0);
    EXPECT_EQ(start.cells(top_border, 70, 10), "─────────┐");
    // "End" and "PgDn" show because there are items below the highlight and below the view.
    EXPECT_EQ(start.cells(bottom_border, 71, 9), "End─PgDn┘");
    EXPECT_EQ(start.cells(bottom_border, 2, 30), "└Highlighted Item 1 of 30─────");
    EXPECT_EQ(start.attribute(first_row, 3), 0x07);
    EXPECT_EQ(start.attribute(first_row + 1, 3), 0x17);

    const screen_frame& first_down = r.at_key(1);
    // "Home" appears as soon as the highlight leaves the first item; "PgUp" waits until the view
    // itself has moved.
    EXPECT_EQ(first_down.cells(top_border, 70, 10), "Home─────┐");
    EXPECT_EQ(first_down.attribute(first_row, 3), 0x17);
    EXPECT_EQ(first_down.attribute(first_row + 1, 3), 0x07);

    const screen_frame& last_row = r.at_key(18);
    EXPECT_EQ(last_row.cells(first_row, 3, 10), "Adams, Amy");
    // Row 22 is 4 + 18, the last of the 19 item rows, so the highlight gets here without
    // scrolling.
    EXPECT_EQ(last_row.cells(22, 3, 12), "sanders, sal");
    EXPECT_EQ(last_row.attribute(22, 3), 0x07);
    EXPECT_EQ(last_row.cells(bottom_border, 3, 28), "Highlighted Item 19 of 30───");

    const screen_frame& scrolled = r.at_key(19);
    // The 19th Down scrolls by a single line: the second item is now on top and the highlight
    // stays in row 22.
    EXPECT_EQ(scrolled.cells(first_row, 3, 10), "Baker, Bob");
    EXPECT_EQ(scrolled.cells(22, 3, 10), "Scott, Sue");
    EXPECT_EQ(scrolled.attribute(22, 3), 0x07);
    EXPECT_EQ(scrolled.cells(top_border, 70, 10), "Home─PgUp┐");
}

TEST_F(ListTest, PgDnToAShortLastPageLeavesEmptyRows) {
    scripted_run r = run("list30", "PgDn PgDn Esc");
    ASSERT_EQ(r.exit_code, 0);
    const screen_frame& f = r.at_key(1);
    EXPECT_EQ(f.cells(first_row, 3, 10), "Scott, Sue");
    EXPECT_EQ(f.attribute(first_row, 3), 0x07);
    // Items 19 to 29 are eleven, in rows 4 to 14; the rows below must be blanked or they would
    // still show the first page.
    EXPECT_EQ(f.cells(14, 3, 9), "Zane, Zoe");
    for (int row = 15; row <= 22; ++row) {
        EXPECT_EQ(f.cells(row, 3, 76), std::string(76, ' ')) << row;
        EXPECT_EQ(f.attribute(row, 40), 0x17) << row;
    }
    EXPECT_EQ(f.cells(top_border, 70, 10), "Home─PgUp┐");
    // The last item is visible, so "PgDn" is gone, but the highlight is not on it, so "End" stays.
    EXPECT_EQ(f.cells(bottom_border, 71, 9), "End─────┘");
    EXPECT_EQ(f.cells(bottom_border, 3, 28), "Highlighted Item 20 of 30───");
    // The second PgDn is refused, as no item lies below the view.
    EXPECT_EQ(r.at_key(1).beeps.size(), 1u);
    EXPECT_EQ(r.at_key(2).cells(first_row, 3, 10), "Scott, Sue");
}

TEST_F(ListTest, TypeAheadShowsTheCursorAfterTheMatchedCharacters) {
    scripted_run r = run("list30", "=smx Down Esc");
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_FALSE(r.at_key(0).cursor_shown);
    const screen_frame& s = r.at_key(1);
    EXPECT_EQ(s.attribute(22, 3), 0x07);
    EXPECT_EQ(s.cells(22, 3, 12), "sanders, sal");
    EXPECT_TRUE(s.cursor_shown);
    EXPECT_EQ(s.cursor_row, 22);
    // The text starts in column 3, so one matched character puts the cursor in column 4, and two
    // put it in column 5.
    EXPECT_EQ(s.cursor_column, 4);

    const screen_frame& sm = r.at_key(2);  // outside the view: it becomes the top item
    EXPECT_EQ(sm.cells(first_row, 3, 10), "smith, sam");
    EXPECT_EQ(sm.attribute(first_row, 3), 0x07);
    EXPECT_TRUE(sm.cursor_shown);
    EXPECT_EQ(sm.cursor_row, first_row);
    EXPECT_EQ(sm.cursor_column, 5);

    const screen_frame& refused = r.at_key(3);  // "x" dropped with a beep
    EXPECT_EQ(r.at_key(2).beeps.size(), 1u);
    // The refused character is not added to the search: cursor and highlight stay as "sm" left
    // them.
    EXPECT_EQ(refused.cursor_column, 5);
    EXPECT_EQ(refused.attribute(first_row, 3), 0x07);

    EXPECT_FALSE(r.at_key(4).cursor_shown);  // a navigation key ends the search
}

TEST_F(ListTest, InsTwiceMarksAndUnmarksTheItem) {
    // Frame 1 is the first item marked and highlighted, frame 2 the same item after Down. Up and
    // the second Ins clear the mark, seen in frame 4; Del then sets a mark with a colour of its
    // own, seen with the highlight in frame 5 and without it in frame 6.
    scripted_run r = run("list30", "Ins Down Up Ins Del Down Esc");
    ASSERT_EQ(r.exit_code, 0);
    // Marked and highlighted: the mark's background as foreground.
    EXPECT_EQ(r.at_key(1).attribute(first_row, 3), 0x02);
    EXPECT_EQ(r.at_key(2).attribute(first_row, 3), 0x20);
    EXPECT_EQ(r.at_key(4).attribute(first_row, 3), 0x07);
    EXPECT_EQ(r.at_key(5).attribute(first_row, 3), 0x04);
    EXPECT_EQ(r.at_key(6).attribute(first_row, 3), 0x40);
    EXPECT_NE(r.output.find("run marked=1"), std::string::npos) << r.output;
    // One digit for each item: the mark set by Del is a 2, and the next two items have none.
    EXPECT_EQ(pane_after(r.output).marks.substr(0, 3), "200");

    scripted_run twice = run("list30", "Ins Ins Esc");
    EXPECT_NE(twice.output.find("run marked=0"), std::string::npos) << twice.output;
    EXPECT_EQ(twice.beeps(), 0);
}

TEST_F(ListTest, ExitKeysAreStoredAsWaitKeyValues) {
    // Esc has a character and is stored as that; F10 has none, so its scan code stands in the high
    // byte.
    EXPECT_EQ(pane_after(run("list30", "Esc").output).last_key, 0x1Bu);
    EXPECT_EQ(pane_after(run("list30", "Down F10").output).last_key, 0x4400u);
}

TEST_F(ListTest, BlockedKeysBeepAndDoNothing) {
    scripted_run r = run("blocked", "Ins Del =a =b Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // One of the four keys before Esc gets through. It must be a letter, since the marks stay 0
    // while the highlight ends on item 1.
    EXPECT_EQ(r.beeps(), 3);
    pane_result p = pane_after(r.output);
    EXPECT_EQ(p.current, 1);
    EXPECT_EQ(p.marks.substr(0, 2), "00");
    EXPECT_NE(r.output.find("run marked=0"), std::string::npos);
}

TEST_F(ListTest, KeyLineIsBlankedWhenTheRunEnds) {
    scripted_run r = run("list30", "Esc");
    EXPECT_NE(r.at_key(0).row_text(24).find("[F1]=Help"), std::string::npos);
    EXPECT_EQ(r.last().cells(24, 2, 77), std::string(77, ' '));
}

TEST_F(ListTest, ARunAgainContinuesWithTheSameView) {
    scripted_run r = run("list30-twice", down20 + " Esc Esc");
    ASSERT_EQ(r.exit_code, 0);
    // 20 Downs and the Esc that ends the first run make 21 keys, so this is the first screen of
    // the second run. The top was 2, which puts the third item in the first row and item 20 in row
    // 22.
    const screen_frame& again = r.at_key(21);
    EXPECT_EQ(again.cells(first_row, 3, 10), "carter, cy");
    EXPECT_EQ(again.attribute(22, 3), 0x07);
    EXPECT_EQ(pane_after(r.output).current, 20);
}

TEST_F(ListTest, AbsentItemsComeFromTheCallbackForTheRangesDrawn) {
    scripted_run r = run("lazy", "PgDn =a Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // rfind with position 0 tests only the very start of the output: the first page must be asked
    // for before anything else is printed.
    EXPECT_EQ(r.output.rfind("callback 0 18\n", 0), 0u) << r.output;
    // The second request is for exactly the 19 rows of the next page, 19 to 37.
    EXPECT_NE(r.output.find("callback 19 37\n"), std::string::npos) << r.output;
    EXPECT_EQ(pane_after(r.output).current, 0);
    EXPECT_EQ(r.at_key(1).cells(first_row, 3, 10), "Scott, Sue");
    EXPECT_EQ(r.last().cells(first_row, 3, 10), "Adams, Amy");
}

TEST_F(ListTest, SupplierThatMovesTheViewIsFollowedOnTheSamePage) {
    scripted_run r = run("slide", "PgDn Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("callback 19 37\n"), std::string::npos) << r.output;
    const screen_frame& f = r.at_key(1);
    for (int row = 0; row < 19; ++row) {
        char line[16];
        std::snprintf(line, sizeof line, "Line %02d", 20 + row);
        EXPECT_EQ(f.cells(first_row + row, 3, 7), line) << row;
    }
    // The top is 9 although the request began at 19: the view follows the supplier's new
    // numbering, and the user still sees the expected lines.
    EXPECT_EQ(pane_after(r.output).top, 9);
}

TEST_F(ListTest, BrowseModeScrollsWithoutHighlightOrCounter) {
    // Frames count the keys of both runs: F3 is the seventh key and ends the first run, Esc the
    // eighth.
    scripted_run r = run("browse", "Down Up Up End Down PgUp F3 Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const screen_frame& start = r.at_key(0);
    EXPECT_EQ(start.cells(first_row, 3, 7), "Line 01");
    EXPECT_EQ(start.attribute(first_row, 3), 0x17);
    EXPECT_EQ(start.cells(bottom_border, 2, 20), "└───────────────────");
    EXPECT_EQ(start.cells(bottom_border, 71, 9), "End─PgDn┘");
    EXPECT_EQ(start.cells(top_border, 70, 10), "─────────┐");

    const screen_frame& down = r.at_key(1);
    // Without a highlight, Down moves the view itself, so "Home" and "PgUp" both appear after one
    // key.
    EXPECT_EQ(down.cells(first_row, 3, 7), "Line 02");
    EXPECT_EQ(down.cells(22, 3, 7), "Line 20");
    EXPECT_EQ(down.cells(top_border, 70, 10), "Home─PgUp┐");
    EXPECT_EQ(r.at_key(2).cells(first_row, 3, 7), "Line 01");
    EXPECT_EQ(r.at_key(2).beeps.size(), 1u);  // Up at the top

    const screen_frame& end = r.at_key(4);
    EXPECT_EQ(end.cells(first_row, 3, 7), "Line 12");
    EXPECT_EQ(end.cells(22, 3, 7), "Line 30");
    EXPECT_EQ(end.cells(bottom_border, 71, 9), "────────┘");
    EXPECT_EQ(r.at_key(4).beeps.size(), 1u);  // Down with the last line shown
    // 11 lines are above the view, fewer than a page, so PgUp stops at the first line without a
    // beep.
    EXPECT_EQ(r.at_key(6).cells(first_row, 3, 7), "Line 01");  // PgUp from top 11
    EXPECT_EQ(r.beeps(), 2);

    // F3 ended the first run; the second shows the same view.
    EXPECT_EQ(pane_after(r.output).last_key, 0x1Bu);
    EXPECT_NE(r.output.find("pane1 last_key=3d00 current=-1 top=0"), std::string::npos)
        << r.output;
}

TEST_F(ListTest, BrowsePaneShownAgainKeepsItsView) {
    scripted_run r = run("browse", "PgDn Esc Esc");
    ASSERT_EQ(r.exit_code, 0);
    // The second key is the Esc that ends the first run, so this is the first screen of the
    // second.
    EXPECT_EQ(r.at_key(2).cells(first_row, 3, 7), "Line 20");
    EXPECT_EQ(pane_after(r.output).top, 19);
}

// Two panes: item areas in columns 3 to 39 and 42 to 78, rows 5 to 22.
TEST_F(ListTest, TwoPanesSwitchWithLeftAndRightAndBeepAtTheEdges) {
    // The first Left and the second Right are the refused ones. The two Downs move the left pane
    // to item 2 in row 7, and the later Down moves the right pane to item 1 in row 6.
    scripted_run r = run("two", "Left Down Down Right Right Down Left Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const screen_frame& start = r.at_key(0);
    EXPECT_EQ(start.cells(4, 2, 20), "┌Students With Logs─");
    EXPECT_EQ(start.cells(4, 41, 23), "┌Students Without Logs─");
    EXPECT_EQ(start.cells(5, 3, 10), "Adams, Amy");
    EXPECT_EQ(start.cells(5, 42, 7), "Xu, Xia");
    EXPECT_EQ(start.attribute(5, 3), 0x07);
    EXPECT_EQ(start.attribute(5, 42), 0x17);
    EXPECT_EQ(r.at_key(0).beeps.size(), 1u);  // Left in the left pane

    const screen_frame& right = r.at_key(4);
    EXPECT_EQ(right.attribute(7, 3), 0x17);  // left pane's highlight drawn normal
    EXPECT_EQ(right.attribute(5, 42), 0x07);
    EXPECT_EQ(r.at_key(4).beeps.size(), 1u);  // Right in the right pane

    const screen_frame& back = r.at_key(7);
    // Each pane keeps its own highlight while the other is current, so Left returns to row 7.
    EXPECT_EQ(back.attribute(7, 3), 0x07);
    EXPECT_EQ(back.attribute(6, 42), 0x17);
    EXPECT_EQ(r.beeps(), 2);
    EXPECT_NE(r.output.find("run marked=0 pane=1"), std::string::npos) << r.output;
    // Both positions are reported, not just that of the pane that was current at the end.
    EXPECT_EQ(pane_after(r.output, "pane1").current, 2);
    EXPECT_EQ(pane_after(r.output, "pane2").current, 1);
}

TEST_F(ListTest, RightBlockedTowardsAnEmptyPane) {
    scripted_run r = run("two-right-empty", "Right Esc");
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.beeps(), 1);
    // The refused Right leaves the first pane current, with its highlight still drawn.
    EXPECT_NE(r.output.find("pane=1"), std::string::npos) << r.output;
    EXPECT_EQ(r.at_key(1).attribute(5, 3), 0x07);
}

TEST_F(ListTest, EmptyPaneRefusesEveryKeyButExitsAndShowsEmptyRows) {
    scripted_run r = run("empty", "Down Up PgDn PgUp Home End Ins Del =a Enter Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // All ten keys before Esc are refused, Enter among them.
    EXPECT_EQ(r.beeps(), 10);
    const screen_frame& f = r.at_key(0);
    for (int row = first_row; row <= 22; ++row) {
        EXPECT_EQ(f.cells(row, 3, 76), std::string(76, ' '));
        EXPECT_EQ(f.attribute(row, 3), 0x17);
    }
    EXPECT_EQ(f.cells(bottom_border, 2, 20), "└───────────────────");
    // -1 means no current item, which is also why the border shows no counter.
    EXPECT_NE(r.output.find("current=-1"), std::string::npos) << r.output;
}

TEST_F(ListTest, DrawOnlyWindowReadsNoKey) {
    scripted_run r = run("drawonly", "");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("drawn marked=0"), std::string::npos);
    // The single frame is the finished drawing; with no key read there is none before it.
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.last().cells(1, 1, 3), "╔══");
    EXPECT_EQ(r.last().cells(25, 78, 3), "══╝");
    EXPECT_EQ(r.last().cells(24, 22, 9), "[F1]=Help");
}

TEST_F(ListTest, WindowThatDoesNotFitStopsWithTheCornerMessage) {
    scripted_run r = run("corners", "Enter");
    // The program ends with 3, and the message is looked for in the last frame, not in the text
    // output.
    EXPECT_EQ(r.exit_code, 3);
    std::string screen;
    for (int row = 1; row <= 25; ++row) {
        screen += r.last().row_text(row) + "\n";
    }
    EXPECT_NE(screen.find("Invalid Corners Specified for Window in"), std::string::npos)
        << screen;
}

TEST_F(ListTest, MonochromeUsesTheFixedColours) {
    scripted_run r = run("mono-list", "Ins Down Esc");
    ASSERT_EQ(r.exit_code, 0);
    // Here 0x70 is the highlight and 0x07 a normal item, whereas in the colour lists 0x07 is the
    // highlight.
    EXPECT_EQ(r.at_key(0).attribute(first_row, 3), 0x70);
    EXPECT_EQ(r.at_key(0).attribute(first_row + 1, 3), 0x07);
    // A marked item is 0x8F under the highlight and 0x0F without it, so the mark can be seen in
    // both states.
    EXPECT_EQ(r.at_key(1).attribute(first_row, 3), 0x8F);
    EXPECT_EQ(r.at_key(2).attribute(first_row, 3), 0x0F);
}

}  // namespace
