/*
 * Shows message boxes over the current screen, takes them away again and waits for an answer from
 * a set of keys. show_message lays the text out in the display's work area, places the box by the
 * stored anchor, saves the background and draws; remove_message puts that background back. There
 * is one save area, so a box has to be removed before the next one is shown. A position set with
 * set_message_position holds for the next message only.
 */
#include "toolkit/message.h"

#include <cstring>
#include <string>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/session.h"
#include "platform/video.h"
#include "toolkit/batch.h"
#include "toolkit/clock.h"
#include "toolkit/display.h"
#include "toolkit/keyboard.h"
#include "toolkit/message_layout.h"
#include "toolkit/region.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

std::uint8_t kind_attribute(char kind) {
    bool mono = monochrome();
    switch (kind) {
    case 'N': case 'n': return mono ? 0x70 : 0x30;
    case 'W': case 'w': return mono ? 0x70 : 0x0E;
    case 'H': case 'h': return mono ? 0x07 : 0x20;
    // 'E' and every letter not listed above take this attribute.
    default: return mono ? 0x0F : 0x4F;
    }
}

struct box_rect {
    int left, top, right, bottom;
};

box_rect place_box(int w, int h) {
    const message_anchor_state& anchor = the_display().message_anchor;
    int column = anchor.column;
    int row = anchor.row;
    const char* direction = anchor.direction;
    // Without an anchor the box is centred. For w 24 and h 5 this gives column 24 and row 9, and
    // "SE" then makes left 25, right 56, top 10 and bottom 16: w + 8 columns by h + 2 rows.
    if (column == 0 && row == 0) {
        column = (80 - w - 8) / 2;
        row = (25 - h - 2) / 2;
        direction = "SE";
    }
    bool north = std::strchr(direction, 'N') != nullptr;
    bool south = std::strchr(direction, 'S') != nullptr;
    bool east = std::strchr(direction, 'E') != nullptr;
    bool west = std::strchr(direction, 'W') != nullptr;
    box_rect r{};
    if (south) {
        r.top = row + 1;
        r.bottom = r.top + h + 1;
    } else if (north) {
        r.bottom = row - 1;
        r.top = r.bottom - h - 1;
    } else {
        // With neither N nor S the box is centred on the anchor row: row 10 and h 3 give rows 8 to
        // 12. Columns work the same way without E or W.
        r.bottom = row + (h + 2) / 2;
        r.top = r.bottom - h - 1;
    }
    if (east) {
        r.left = column + 1;
        r.right = r.left + w + 7;
    } else if (west) {
        r.right = column - 1;
        r.left = r.right - w - 7;
    } else {
        r.right = column + (w + 8) / 2;
        r.left = r.right - w - 7;
    }
    return r;
}

// A box that a requested placement pushes off the screen is moved back on,
// so that neither the drawing nor the saved region leave the screen.
void keep_on_screen(box_rect* r) {
    // Taken before the edges move, so that the box is shifted and keeps its size.
    int width = r->right - r->left, height = r->bottom - r->top;
    if (r->left < 1) { r->left = 1; r->right = 1 + width; }
    if (r->right > 80) { r->right = 80; r->left = 80 - width; }
    if (r->top < 1) { r->top = 1; r->bottom = 1 + height; }
    if (r->bottom > 25) { r->bottom = 25; r->top = 25 - height; }
}

void draw_border(int width, int height) {
    window_goto(1, 1);
    put_char(platform::box_double_top_left);
    for (int i = 2; i < width; ++i) put_char(platform::box_double_horizontal);
    put_char(platform::box_double_top_right);
    for (int row = 2; row < height; ++row) {
        window_goto(row, 1);
        put_char(platform::box_double_vertical);
        window_goto(row, width);
        put_char(platform::box_double_vertical);
    }
    window_goto(height, 1);
    put_char(platform::box_double_bottom_left);
    for (int i = 2; i < width; ++i) put_char(platform::box_double_horizontal);
    put_cell(platform::box_double_bottom_right);
}

}  // namespace

char markup_escape(std::string_view text) {
    // The first candidate that does not occur in the text is taken, so none of the text can be
    // read as markup: "Cost $5" gives '^'.
    for (char c : {'$', '^', '~', '|', '`', '#'}) {
        if (text.find(c) == std::string_view::npos) return c;
    }
    return '\x01';
}

void show_message(const char* text, std::size_t length, char escape, char kind) {
    display& shown = the_display();
    std::uint8_t* work_area = shown.work_area;
    screen_state kept = shown.screen;
    message_layout layout = layout_message(text, length, escape, work_area);
    // Layout errors are written out and each waits for a key before the box is placed or drawn.
    for (const std::string& e : layout.errors) {
        platform::write_error_text("\n" + e + "\n");
        wait_key();
    }
    int w = layout.box_width, h = layout.line_count;
    box_rect r = place_box(w, h);
    keep_on_screen(&r);

    set_window(r.left, r.top, r.right, r.bottom);
    // The background is stored in the same work area as the laid-out lines, from
    // saved_region_offset on. It must be saved before clear_window wipes it.
    shown.saved_region = {r.left, r.top, r.right, r.bottom, work_area + saved_region_offset};
    shown.screen.attribute = kind_attribute(kind);
    save_region();
    clear_window();
    draw_border(w + 8, h + 2);
    for (int i = 0; i < h; ++i) {
        const message_line& l = message_lines(work_area)[i];
        if (l.length == 0) {
            continue;
        }
        window_goto(i + 2, l.column + 4);
        for (int c = 0; c < l.length; ++c) {
            put_char(l.text[c]);
        }
    }
    // Leaves the message as plain text for report_pending_box, which wait_key calls before it
    // reads a key.
    set_pending_box(message_plain_line(text, length, escape));

    // Gives the caller back its own screen state, attribute included; the zeroed anchor centres
    // the next message.
    shown.screen = kept;
    shown.message_anchor = {0, 0, {0, 0, 0}};
    platform::present_soon();
}

void remove_message() {
    clear_pending_box();
    restore_region();
    platform::present_soon();
}

void set_message_position(const char* direction, int column, int row) {
    message_anchor_state& anchor = the_display().message_anchor;
    std::size_t n = std::strlen(direction);
    if (n > 2) {
        return;
    }
    // Runs up to and including n to copy the closing zero, which is why at most two letters fit.
    for (std::size_t i = 0; i <= n; ++i) {
        char c = direction[i];
        anchor.direction[i] = platform::ascii_upper(c);
    }
    if (column > 80) {
        return;
    }
    anchor.column = column;
    if (row > 25) {
        // With the row still 0 from the last message, a zero column makes place_box centre the box
        // and ignore the direction.
        anchor.column = 0;
    } else {
        anchor.row = row;
    }
}

int wait_key_in(const char* keys) {
    // With no screen shown nobody can answer, so the first key of the set is taken: "YyNn" gives
    // 'Y'. The order of the set therefore decides the default answer.
    if (!platform::screen_shown()) {
        report_pending_box();
        return static_cast<unsigned char>(keys[0]);
    }
    for (;;) {
        int key = wait_key();
        int code = key_char(key) != 0 ? key_char(key) : key_scan(key);
        // Zero must be ruled out first, because strchr would find it at the end of the string and
        // accept it.
        if (code != 0 && std::strchr(keys, code) != nullptr) {
            return code;
        }
        beep(300, 4);
    }
}

}  // namespace toolkit
