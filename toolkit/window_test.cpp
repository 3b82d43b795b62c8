/*
 * Draws windows and panes and checks the outcome in three places: cells in video memory, the
 * returned inner area, and the pane rectangles and scroll state. WindowTest supplies a full-screen
 * window with a title, a key line and one empty pane; tests alter its fields as needed, call
 * draw_window and may hand its area to layout_pane. The fixture object is new for each test, but
 * the display is shared, so SetUp puts back video mode, output window, attribute and a cleared
 * screen.
 */
#include "platform/video.h"
#include "toolkit/display.h"
#include "toolkit/keyboard.h"
#include "toolkit/list.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>


namespace toolkit {

namespace {

int cell(int row, int column) {
    // Returns the byte as 0..255, so a box character can be compared with its code page 437
    // number, such as 201.
    return platform::video_memory()[((row - 1) * 80 + (column - 1)) * 2];
}

int attribute_at(int row, int column) {
    return platform::video_memory()[((row - 1) * 80 + (column - 1)) * 2 + 1];
}

std::string cells(int row, int from, int to) {
    std::string s;
    for (int c = from; c <= to; ++c) {
        s += static_cast<char>(cell(row, c));
    }
    return s;
}

// Frame and item colours differ so that each cell shows which it got.
constexpr colour_set yellow_frame{.frame = 0x1E, .empty = 0x17, .item = 0x17, .current = 0x07,
                                  .mark1 = 0x20, .mark2 = 0x40};

class WindowTest : public ::testing::Test {
protected:
    list_pane left{
        .pane_index = 1, .item_count = 0, .pane_title = "", .home_text = "", .pgup_text = "",
        .end_text = "", .pgdn_text = "", .current_item = 0, .top_item = 0, .exit_chars = "",
        .exit_scans = "", .blocked_chars = "", .blocked_scans = ""};
    list_pane right{
        .pane_index = 2, .item_count = 0, .pane_title = "", .home_text = "", .pgup_text = "",
        .end_text = "", .pgdn_text = "", .current_item = 0, .top_item = 0, .exit_chars = "",
        .exit_scans = "", .blocked_chars = "", .blocked_scans = ""};
    window_desc window{
        .left = 1, .top = 1, .right = 80, .bottom = 25, .title = "Title", .subtitle = "",
        .key_line = "[Esc]=Exit",
        .colours = yellow_frame,
        .pane_count = 1, .current_pane = 0, .first_pane = &left};

    void SetUp() override {
        // Mode 3 comes first because draw_window chooses colours by the mode, and a test that
        // ended early could have left mode 7.
        set_video_mode(3);
        set_window(1, 1, 80, 25);
        the_display().screen.attribute = 7;
        clear_screen();
    }
};

TEST_F(WindowTest, FullScreenWindowWithTitleAndKeyLine) {
    window_area inner = draw_window(window);
    EXPECT_EQ(inner.left, 2);
    EXPECT_EQ(inner.top, 3);
    EXPECT_EQ(inner.right, 79);
    EXPECT_EQ(inner.bottom, 23);

    EXPECT_EQ(cell(1, 1), 201);
    EXPECT_EQ(cell(1, 2), 205);
    EXPECT_EQ(cell(1, 80), 187);
    EXPECT_EQ(cell(2, 1), 186);
    EXPECT_EQ(cell(24, 80), 186);
    EXPECT_EQ(cell(25, 1), 200);
    EXPECT_EQ(cell(25, 79), 205);
    EXPECT_EQ(cell(25, 80), 188);  // the last corner does not scroll the window
    EXPECT_EQ(cells(2, 38, 42), "Title");  // 1 + (80 - 5) / 2
    EXPECT_EQ(attribute_at(2, 38), 0x17);
    // One column before the title, the frame colour shows that the item colour covers the text
    // alone.
    EXPECT_EQ(attribute_at(2, 37), 0x1E);
    EXPECT_EQ(cells(24, 36, 45), "[Esc]=Exit");
    EXPECT_EQ(attribute_at(24, 36), 0x17);
    EXPECT_EQ(attribute_at(10, 40), 0x1E);

    // The box fills the inner area, columns 2 to 79 and rows 3 to 23. Items lie one cell further
    // in, columns 3 to 78 and rows 4 to 22, which makes 22 - 4 + 1 = 19 visible rows. pane_width
    // still counts both borders.
    layout_pane(left, 1, inner);
    const pane_rect& r = the_display().pane_rects[0];
    EXPECT_EQ(r.item_left, 3);
    EXPECT_EQ(r.item_top, 4);
    EXPECT_EQ(r.item_right, 78);
    EXPECT_EQ(r.item_bottom, 22);
    EXPECT_EQ(r.visible_rows, 19);
    EXPECT_EQ(the_display().pane_width, 78);
    EXPECT_EQ(cell(3, 2), 218);
    EXPECT_EQ(cell(3, 3), 196);
    EXPECT_EQ(cell(3, 79), 191);
    EXPECT_EQ(cell(4, 2), 179);
    EXPECT_EQ(cell(23, 2), 192);
    EXPECT_EQ(cell(23, 79), 217);
}

TEST_F(WindowTest, TitleRowsAndKeyLineDecideTheInnerRows) {
    struct {
        const char* title;
        const char* subtitle;
        const char* key_line;
        int top;
        int bottom;
    } cases[] = {
        {"", "", "", 2, 24},
        {nullptr, nullptr, nullptr, 2, 24},
        {"T", "", "", 3, 24},
        {"T", "S", "", 4, 24},
        {"", "S", "", 2, 24},  // a subtitle needs a title
        {"T", "S", "K", 4, 23},
        {"", "", "K", 2, 23},
    };
    // Title and subtitle push the top from 2 to 4, the key line pulls the bottom from 24 to 23,
    // and a null text counts as an empty one.
    for (const auto& c : cases) {
        window.title = c.title;
        window.subtitle = c.subtitle;
        window.key_line = c.key_line;
        window_area inner = draw_window(window);
        EXPECT_EQ(inner.top, c.top) << (c.title ? c.title : "null") << (c.subtitle ? c.subtitle : "");
        EXPECT_EQ(inner.bottom, c.bottom) << (c.key_line ? c.key_line : "null");
    }
}

TEST_F(WindowTest, TwoPanesShareTheInnerWidth) {
    window.pane_count = 2;
    left.next_pane = &right;
    window_area inner = draw_window(window);
    // The left pane must go first, since the right one starts from its item_right. 78 inner
    // columns give 39 each: items 3 to 39, borders in columns 40 and 41, items 42 to 78.
    layout_pane(left, 2, inner);
    layout_pane(right, 2, inner);
    EXPECT_EQ(the_display().pane_width, 39);
    EXPECT_EQ(the_display().pane_rects[0].item_left, 3);
    EXPECT_EQ(the_display().pane_rects[0].item_right, 39);
    EXPECT_EQ(the_display().pane_rects[1].item_left, 42);
    EXPECT_EQ(the_display().pane_rects[1].item_right, 78);
    EXPECT_EQ(cell(3, 40), 191);
    EXPECT_EQ(cell(3, 41), 218);
    EXPECT_EQ(cell(23, 79), 217);
}

TEST_F(WindowTest, LongTitleIsCutToTheWindowWidthLessTwo) {
    char title[] = "A title much longer than the window";
    window = window_desc{
        .left = 11, .top = 5, .right = 30, .bottom = 12, .title = title, .subtitle = "",
        .key_line = "",
        .colours = yellow_frame,
        .pane_count = 1, .current_pane = 0, .first_pane = &left};
    draw_window(window);
    EXPECT_EQ(cell(6, 11), 186);
    // The window is 20 columns wide, so 18 characters fit, in screen columns 12 to 29. The blank
    // checked in row 7 shows that the rest is dropped and not wrapped.
    EXPECT_EQ(cells(6, 12, 29), "A title much longe");
    EXPECT_EQ(cell(6, 30), 186);
    EXPECT_EQ(cell(7, 12), ' ');
    EXPECT_STREQ(title, "A title much longer than the window");
}

TEST_F(WindowTest, LayoutCorrectsTheScrollState) {
    // The fixture's title and key line leave 19 visible rows, so item 30 on the last row means top
    // 30 - 19 + 1 = 12.
    struct {
        int count;
        int current;
        int top;
        int want_current;
        int want_top;
    } cases[] = {
        {40, 30, 0, 30, 12},   // below the view: the current item on the last row
        {40, 5, 10, 5, 5},     // above the view: it becomes the top item
        {40, 5, -3, 5, 0},
        {10, 15, 0, 9, 0},     // beyond the items: the last one
        {0, 0, 0, -1, 0},      // no items: browse mode
        {40, -1, 25, -1, 25},  // browse mode keeps its view
        {40, -1, -2, -1, 0},
    };
    const char* items[40] = {};
    for (const auto& c : cases) {
        left.items = items;
        left.item_count = c.count;
        left.current_item = c.current;
        left.top_item = c.top;
        layout_pane(left, 1, draw_window(window));
        EXPECT_EQ(left.current_item, c.want_current) << c.count << " " << c.current << " " << c.top;
        EXPECT_EQ(left.top_item, c.want_top) << c.count << " " << c.current << " " << c.top;
    }
}

TEST_F(WindowTest, MonochromeIgnoresTheDescriptorColours) {
    // What follows makes sense just in mode 7, so a refused mode ends the test here.
    ASSERT_EQ(set_video_mode(7), 1);
    const char* items[3] = {"one", "two", "three"};
    std::uint8_t marks[3] = {0, 1, 2};
    left.items = items;
    left.marks = marks;
    left.item_count = 3;
    layout_pane(left, 1, draw_window(window));
    // The descriptor would give 0x1E here. Marks 0, 1 and 2 then show as three different
    // attributes in rows 4 to 6; row 7 is below the last item.
    EXPECT_EQ(attribute_at(1, 1), 0x07);
    EXPECT_EQ(attribute_at(4, 3), 0x07);
    EXPECT_EQ(attribute_at(5, 3), 0x0F);
    EXPECT_EQ(attribute_at(6, 3), 0x09);
    EXPECT_EQ(attribute_at(7, 3), 0x07);
    // Back to colour for tests outside this fixture, such as ScreenTest, which do not set the
    // mode.
    set_video_mode(3);
}

TEST_F(WindowTest, ItemsShowPaneWidthLessTwoCharactersInTheirMarkColours) {
    std::string wide(100, 'x');
    const char* items[4] = {"one", wide.c_str(), "three", nullptr};
    std::uint8_t marks[4] = {1, 0, 2, 0};
    left.items = items;
    left.marks = marks;
    left.item_count = 4;
    left.current_item = 0;
    layout_pane(left, 1, draw_window(window));
    EXPECT_EQ(cells(4, 3, 7), "one  ");
    // Item 0 is current, yet its row shows the mark colour 0x20 and not the current colour 0x07,
    // right up to the last item column.
    EXPECT_EQ(attribute_at(4, 3), 0x20);
    EXPECT_EQ(attribute_at(4, 78), 0x20);
    EXPECT_EQ(cells(5, 3, 78), std::string(76, 'x'));
    // The box border is intact: the 100 characters were cut to the 76 item columns.
    EXPECT_EQ(cell(5, 79), 179);
    EXPECT_EQ(attribute_at(6, 3), 0x40);
    EXPECT_EQ(cells(7, 3, 5), "   ");  // absent text, no callback outside a run
    EXPECT_EQ(attribute_at(8, 3), 0x17);
}

}  // namespace

}  // namespace toolkit
