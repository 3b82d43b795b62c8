/*
 * Draws framed windows and places list panes inside them. draw_window picks the colours, checks
 * the corners, draws the double-line frame and returns the area left inside it; layout_pane turns
 * that area into a pane's item rectangle, corrects its scroll state and draws box and items. They
 * communicate through the shared display: active colours, current attribute, output window and
 * pane measures. So draw_window has to run before layout_pane, and pane 1 has to be laid out
 * before pane 2.
 */
#include "toolkit/window.h"

#include <cstring>

#include "platform/cp437.h"
#include "toolkit/display.h"
#include "toolkit/fatal.h"
#include "toolkit/keyboard.h"
#include "toolkit/list.h"
#include "toolkit/pane_draw.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

bool has_text(const char* text) { return text != nullptr && text[0] != '\0'; }

bool within(int value, int low, int high) { return value >= low && value <= high; }

void choose_colours(const window_desc& window) {
    if (get_video_mode() == 7) {
        the_display().active_colours = window_colours{monochrome_colours, true};
    } else {
        the_display().active_colours = window_colours{window.colours, false};
    }
}

// A full row of the current output window: left corner, fill, right corner.
void draw_rule(int row, int width, int left_corner, int fill, int right_corner,
               bool last_row) {
    window_goto(row, 1);
    put_char(left_corner);
    for (int i = 0; i < width - 2; ++i) {
        put_char(fill);
    }
    if (last_row) {
        put_cell(right_corner);  // without advancing, so the window does not scroll
    } else {
        put_char(right_corner);
    }
}

void draw_sides(int row, int width, int bar) {
    window_goto(row, 1);
    put_char(bar);
    window_goto(row, width);
    put_char(bar);
}

void set_attribute(std::uint8_t attribute) { the_display().screen.attribute = attribute; }

}  // namespace

// left and right supply just the width; the text lands relative to the current output window,
// which must already span them. "Title" in 80 columns starts at 1 + (80 - 5) / 2 = 38; an odd
// spare column goes to the right.
void centre_text(const char* text, int left, int right, int row) {
    if (text == nullptr) {
        return;
    }
    int width = right - left + 1;
    int length = static_cast<int>(std::strlen(text));
    if (length > width - 2) {
        length = width - 2;
    }
    if (length <= 0) {
        return;
    }
    window_goto(row, 1 + (width - length) / 2);
    for (int i = 0; i < length; ++i) {
        put_char(static_cast<unsigned char>(text[i]));
    }
}

window_area draw_window(const window_desc& window) {
    choose_colours(window);
    const window_colours& colours = the_display().active_colours;
    set_attribute(colours.frame);
    // Checked before set_window uses the corners. Top may be at most bottom - 2, which leaves a
    // row between the two rules.
    if (!within(window.left, 1, 78) || !within(window.right, 1, 80) ||
        !within(window.top, 1, 23) || !within(window.bottom, 1, 25) ||
        window.left > window.right || window.top > window.bottom - 2) {
        fatal_stop(fatal_invalid_corners);
    }
    set_window(window.left, window.top, window.right, window.bottom);
    // Clears while the frame attribute is set, so the blank interior takes the frame colour.
    clear_window();

    int width = window.right - window.left + 1;
    int last_row = window.bottom - window.top + 1;
    draw_rule(1, width, platform::box_double_top_left, platform::box_double_horizontal,
              platform::box_double_top_right, false);

    int row = 2;
    if (has_text(window.title)) {
        draw_sides(row, width, platform::box_double_vertical);
        set_attribute(colours.item);
        centre_text(window.title, window.left, window.right, row);
        set_attribute(colours.frame);
        ++row;
        if (has_text(window.subtitle)) {
            draw_sides(row, width, platform::box_double_vertical);
            set_attribute(colours.item);
            centre_text(window.subtitle, window.left, window.right, row);
            set_attribute(colours.frame);
            ++row;
        }
    }
    int first_inner_row = row;
    // Runs through the key line's row too, so that row gets its sides before the key line is
    // written over its middle.
    for (; row <= last_row - 1; ++row) {
        draw_sides(row, width, platform::box_double_vertical);
    }
    int last_inner_row = last_row - 1;
    if (has_text(window.key_line)) {
        set_attribute(colours.item);
        centre_text(window.key_line, window.left, window.right, last_row - 1);
        set_attribute(colours.frame);
        last_inner_row = last_row - 2;
    }
    draw_rule(last_row, width, platform::box_double_bottom_left, platform::box_double_horizontal,
              platform::box_double_bottom_right, true);

    // From window rows to screen rows: with top 5 and first inner row 3 the area starts at 5 + 3 -
    // 1 = 7.
    return window_area{window.left + 1, window.top + first_inner_row - 1, window.right - 1,
                       window.top + last_inner_row - 1};
}

void layout_pane(list_pane& pane, int pane_count, const window_area& inner) {
    pane_rect& rect = rect_of(pane);
    display& shown = the_display();
    if (pane.pane_index == 1) {
        int inner_width = inner.right - inner.left + 1;
        int n = pane_count > 0 ? pane_count : 1;
        shown.pane_width = inner_width / n;
        int remainder = inner_width % n;
        shown.wide_gaps = n - remainder < remainder;
        rect.item_left = inner.left + 1;
    } else {
        // Normally three columns on from pane 1's last item column: its right border, this pane's
        // left border, then the items. With item_right 39 that is 42.
        rect.item_left = shown.pane_rects[0].item_right + (shown.wide_gaps ? 4 : 3);
    }
    rect.item_top = inner.top + 1;
    // pane_width includes both box borders, so the items get pane_width - 2 columns: width 78 from
    // column 3 ends at 78.
    rect.item_right = rect.item_left + shown.pane_width - 3;
    rect.item_bottom = inner.bottom - 1;
    if (!within(rect.item_left, 2, 77) || !within(rect.item_right, 2, 79) ||
        !within(rect.item_top, 2, 22) || !within(rect.item_bottom, 2, 24) ||
        rect.item_left > rect.item_right || rect.item_top > rect.item_bottom) {
        fatal_stop(fatal_invalid_corners);
    }
    rect.visible_rows = rect.item_bottom - rect.item_top + 1;

    // Scroll state: the highlight within the items and on screen. A pane in
    // browse mode (no highlight) keeps its view, so a list shown again after
    // a print shows the same lines.
    if (pane.current_item >= pane.item_count) {
        pane.current_item = pane.item_count - 1;
    }
    if (pane.current_item >= 0 && pane.top_item > pane.current_item) {
        pane.top_item = pane.current_item;
    }
    if (pane.top_item < 0) {
        pane.top_item = 0;
    }
    if (pane.current_item >= 0 && pane.current_item - pane.top_item >= rect.visible_rows) {
        // Puts the highlight on the last visible row: item 30 with 19 rows gives top 12.
        pane.top_item = pane.current_item - rect.visible_rows + 1;
    }

    draw_pane_box(pane);
    draw_pane_items(pane);
}

void draw_pane_box(const list_pane& pane) {
    const pane_rect& rect = rect_of(pane);
    const window_colours& colours = the_display().active_colours;
    set_window(rect.item_left - 1, rect.item_top - 1, rect.item_right + 1,
               rect.item_bottom + 1);
    set_attribute(colours.frame);
    int width = rect.item_right - rect.item_left + 3;
    int last_row = rect.visible_rows + 2;
    draw_rule(1, width, platform::box_single_top_left, platform::box_single_horizontal,
              platform::box_single_top_right, false);
    for (int row = 2; row < last_row; ++row) {
        draw_sides(row, width, platform::box_single_vertical);
    }
    draw_rule(last_row, width, platform::box_single_bottom_left, platform::box_single_horizontal,
              platform::box_single_bottom_right, true);
    if (has_text(pane.pane_title)) {
        // Sets the intensity bit of the foreground, turning 0x07 into 0x0F.
        set_attribute(static_cast<std::uint8_t>(colours.frame | 0x08));
        window_goto(1, 2);
        // Stops before the right corner: a box 78 wide takes at most 76 title characters, in
        // columns 2 to 77.
        for (int i = 0; pane.pane_title[i] != '\0' && 2 + i <= width - 1; ++i) {
            put_char(static_cast<unsigned char>(pane.pane_title[i]));
        }
        set_attribute(colours.frame);
    }
    draw_pane_indicators(pane);
}

}  // namespace toolkit
