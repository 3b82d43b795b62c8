#include "toolkit/pane_draw.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp437.h"
#include "toolkit/display.h"
#include "toolkit/fatal.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

constexpr char border_line = static_cast<char>(platform::box_single_horizontal);
constexpr char counter_placeholder = '\xff';

int length_of(const char* text) {
    return text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
}

// The pane box as the output window, in the frame colour.
int select_box(const list_pane& pane) {
    const pane_rect& rect = rect_of(pane);
    set_window(rect.item_left - 1, rect.item_top - 1, rect.item_right + 1,
               rect.item_bottom + 1);
    the_display().screen.attribute = the_display().active_colours.frame;
    return rect.item_right - rect.item_left + 3;
}

// Writes characters into a border row of the box, from the given column on;
// cells outside the border's inner columns 2..width-1 are skipped, so a long
// text can neither overwrite the corners nor wrap.
void put_border(int row, int column, const std::string& text, int width) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        int col = column + static_cast<int>(i);
        if (col < 2 || col > width - 1) {
            continue;
        }
        window_goto(row, col);
        put_cell(static_cast<unsigned char>(text[i]));
    }
}

// An indicator as it stands in the border: its text while its condition
// holds, else border line over its length and `extra` cells more.
std::string shown_or_line(const char* text, bool shown, int extra) {
    int length = length_of(text);
    if (shown) {
        return std::string(text != nullptr ? text : "");
    }
    return std::string(static_cast<std::size_t>(length + extra), border_line);
}

std::string number_text(int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    return digits;
}

// The counter text with the number at its placeholder, the item count and
// four border cells that cover the digits of a longer earlier number.
std::string counter_of(const char* counter_text, int number, int count) {
    std::string counter;
    const char* placeholder = std::strchr(counter_text, counter_placeholder);
    if (placeholder != nullptr) {
        counter.assign(counter_text, placeholder);
        counter += number_text(number);
        counter += placeholder + 1;
    } else {
        counter = counter_text;
        counter += number_text(number);
    }
    counter += number_text(count);
    counter.append(4, border_line);
    return counter;
}

}  // namespace

pane_rect& rect_of(const list_pane& pane) {
    if (pane.pane_index != 1 && pane.pane_index != 2) {
        fatal_stop(fatal_invalid_corners);
    }
    return the_display().pane_rects[pane.pane_index - 1];
}

void select_item_area(const list_pane& pane) {
    const pane_rect& rect = rect_of(pane);
    set_window(rect.item_left, rect.item_top, rect.item_right, rect.item_bottom);
}

const char* item_text(list_pane& pane, int item) {
    if (pane.items == nullptr || item < 0 || item >= pane.item_count) {
        return "";
    }
    item_callback callback = the_display().active_item_callback;
    if (pane.items[item] == nullptr && callback != nullptr) {
        callback(item, item);
    }
    return pane.items[item] != nullptr ? pane.items[item] : "";
}

namespace {

std::uint8_t mark_of(const list_pane& pane, int item) {
    if (pane.marks == nullptr || item < 0 || item >= pane.item_count) {
        return 0;
    }
    return pane.marks[item];
}

std::uint8_t normal_attribute(const list_pane& pane, int item) {
    const window_colours& colours = the_display().active_colours;
    switch (mark_of(pane, item)) {
        case 1:
            return colours.mark1;
        case 2:
            return colours.mark2;
        default:
            return colours.item;
    }
}

// The highlight shows a mark too: the mark colour's background becomes the
// foreground on the highlight's background (a blue mark background would
// vanish on the usual screens, so the plain highlight is kept then).
std::uint8_t highlight_attribute(const list_pane& pane, int item) {
    const window_colours& colours = the_display().active_colours;
    std::uint8_t mark = mark_of(pane, item);
    if (mark != 1 && mark != 2) {
        return colours.current;
    }
    if (colours.monochrome) {
        return mark == 1 ? 0x8F : 0x89;
    }
    std::uint8_t mark_colour = mark == 1 ? colours.mark1 : colours.mark2;
    int background = (mark_colour >> 4) & 0x0F;
    if (background == 1) {
        return colours.current;
    }
    return static_cast<std::uint8_t>((colours.current & 0xF0) | background);
}

}  // namespace

namespace {

// The text for a visible row, asking the callback for the item (and, when a
// page is drawn, for the rest of the page) when it is absent. A supplier
// that slides its slots moves top_item along with them, so the item is
// taken again from the row once the callback has run.
const char* row_text(list_pane& pane, int row, bool page, int* item) {
    *item = pane.top_item + row;
    item_callback callback = the_display().active_item_callback;
    if (pane.items != nullptr && *item >= 0 && *item < pane.item_count &&
        pane.items[*item] == nullptr && callback != nullptr) {
        int last = page ? pane.top_item + rect_of(pane).visible_rows - 1 : *item;
        callback(*item, last);
        *item = pane.top_item + row;
    }
    if (pane.items == nullptr || *item < 0 || *item >= pane.item_count ||
        pane.items[*item] == nullptr) {
        return "";
    }
    return pane.items[*item];
}

}  // namespace

void draw_pane_items(list_pane& pane) {
    display& shown = the_display();
    const pane_rect& rect = rect_of(pane);
    select_item_area(pane);
    for (int row = 0; row < rect.visible_rows; ++row) {
        int item = pane.top_item + row;
        if (item >= 0 && item < pane.item_count) {
            const char* text = row_text(pane, row, true, &item);
            shown.screen.attribute = normal_attribute(pane, item);
            put_padded(text, row + 1, 1, shown.pane_width);
        } else {
            shown.screen.attribute = shown.active_colours.empty;
            put_padded("", row + 1, 1, shown.pane_width);
        }
    }
}

void draw_pane_item(list_pane& pane, int item, bool highlighted) {
    const pane_rect& rect = rect_of(pane);
    int row = item - pane.top_item;
    if (item < 0 || item >= pane.item_count || row < 0 || row >= rect.visible_rows) {
        return;
    }
    const char* text = row_text(pane, row, false, &item);
    select_item_area(pane);
    display& shown = the_display();
    shown.screen.attribute =
        highlighted ? highlight_attribute(pane, item) : normal_attribute(pane, item);
    put_padded(text, row + 1, 1, shown.pane_width);
}

void draw_pane_indicators(const list_pane& pane) {
    const pane_rect& rect = rect_of(pane);
    int width = select_box(pane);
    int bottom = rect.visible_rows + 2;
    int count = pane.item_count;
    int visible = rect.visible_rows;
    int home_length = length_of(pane.home_text);
    int pgup_length = length_of(pane.pgup_text);
    int end_length = length_of(pane.end_text);
    int pgdn_length = length_of(pane.pgdn_text);
    int pgup_column = width - pgup_length;
    int home_column = pgup_column - 1 - home_length;
    int pgdn_column = width - pgdn_length;
    int end_column = pgdn_column - 1 - end_length;
    bool above = pane.top_item > 0;
    bool below = pane.top_item + visible < count;

    if (pane.current_item >= 0) {
        bool home = pane.current_item > 0;
        bool end = pane.current_item < count - 1;
        put_border(1, home_column, shown_or_line(pane.home_text, home, home ? 0 : 1), width);
        put_border(1, pgup_column, shown_or_line(pane.pgup_text, above, 0), width);
        put_border(bottom, end_column, shown_or_line(pane.end_text, end, end ? 0 : 1), width);
        put_border(bottom, pgdn_column, shown_or_line(pane.pgdn_text, below, 0), width);
        if (pane.counter_text != nullptr) {
            put_border(bottom, 2, counter_of(pane.counter_text, pane.current_item + 1, count), width);
        }
    } else {
        // Browse mode: each pair comes and goes together.
        std::string top = shown_or_line(pane.home_text, above, 0);
        top += border_line;
        top += shown_or_line(pane.pgup_text, above, 0);
        put_border(1, home_column, top, width);
        std::string low = shown_or_line(pane.end_text, below, 0);
        low += border_line;
        low += shown_or_line(pane.pgdn_text, below, 0);
        put_border(bottom, end_column, low, width);
        if (pane.counter_text != nullptr && pane.browse_counter) {
            put_border(bottom, 2, counter_of(pane.counter_text, pane.top_item + 1, count), width);
        }
    }
}

}  // namespace toolkit
