/*
 * Runs a list window from the first drawing to the key that ends it. run_window draws the window,
 * lays out its panes and lets run_pane handle the keys of the current pane, moving between two
 * panes itself. The item callback is held in the shared display state for the length of the run,
 * and cursor, cursor shape and attribute are saved at the start and put back at the end.
 */
#include "toolkit/list.h"

#include "toolkit/clock.h"
#include "toolkit/display.h"
#include "toolkit/keyboard.h"
#include "toolkit/list_run.h"
#include "toolkit/pane_draw.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

namespace toolkit {

namespace {

// The panes that take part in the run: the chain, at most pane_count long.
int chained_panes(const window_desc& window, list_pane* panes[2]) {
    int n = 0;
    // pane_count and the chain may disagree; the shorter one counts, and never more than the two
    // slots of the array.
    for (list_pane* p = window.first_pane; p != nullptr && n < window.pane_count && n < 2;
         p = p->next_pane) {
        panes[n++] = p;
    }
    return n;
}

bool any_marks(list_pane* const* panes, int n) {
    for (int i = 0; i < n; ++i) {
        const list_pane& pane = *panes[i];
        if (pane.marks == nullptr) {
            continue;
        }
        for (int item = 0; item < pane.item_count; ++item) {
            if (pane.marks[item] != 0) {
                return true;
            }
        }
    }
    return false;
}

// A key as stored in last_key: character code, or scan code x 256.
std::uint16_t stored_key(int key) {
    // Extended keys arrive negative: F10, scan code 0x44, comes as -0x44 and is stored as 0x4400.
    return static_cast<std::uint16_t>(key < 0 ? scan_key(-key) : key);
}

void blank_key_line(const window_desc& window) {
    set_window(window.left, window.top, window.right, window.bottom);
    the_display().screen.attribute = the_display().active_colours.item;
    // Rows count from 1 inside the window, so with top 5 and bottom 20 this is row 15, the one
    // just above the bottom border.
    window_goto(window.bottom - window.top, 2);
    for (int i = 0; i < window.right - window.left - 2; ++i) {
        put_char(' ');
    }
}

}  // namespace

int run_window(window_desc& window, item_callback callback) {
    flush_keys();
    the_display().active_item_callback = callback;
    std::uint8_t attribute = the_display().screen.attribute;
    int cursor = get_cursor();
    int shape = get_cursor_shape();
    hide_cursor();

    list_pane* panes[2] = {nullptr, nullptr};
    int n = chained_panes(window, panes);
    list_run run{};
    run.switch_panes = n >= 2;
    run.help = window.help;

    window_area inner = draw_window(window);
    for (int i = 0; i < n; ++i) {
        layout_pane(*panes[i], window.pane_count, inner);
    }

    // A current_pane outside 1 to n skips the loop: the window is drawn and the call returns
    // without waiting for a key.
    while (window.current_pane > 0 && window.current_pane <= n) {
        list_pane& pane = *panes[window.current_pane - 1];
        int key = run_pane(pane, run);
        bool left = key == list_key(key_left);
        bool right = key == list_key(key_right);
        // Left or Right listed in the pane's exit_scans ends the run instead of switching panes.
        if ((left || right) && run.switch_panes &&
            !in_key_set(pane.exit_scans, -key)) {
            if ((left && window.current_pane == 1) || (right && window.current_pane == n)) {
                error_beep();
            } else {
                window.current_pane += left ? -1 : 1;
            }
            // The typed search belongs to one pane's turn, so it starts afresh even when the
            // switch was answered with a beep.
            run.search_length = 0;
            continue;
        }
        pane.last_key = stored_key(key);
        if (window.key_line != nullptr && window.key_line[0] != '\0') {
            blank_key_line(window);
        }
        break;
    }

    // Looks at the marks as they stand now, so marks set before the run count as well.
    int marked = any_marks(panes, n) ? 1 : 0;
    the_display().active_item_callback = nullptr;
    set_cursor(cursor >> 8, cursor & 0xFF);
    set_cursor_shape(shape >> 8, shape & 0xFF);
    the_display().screen.attribute = attribute;
    return marked;
}

}  // namespace toolkit
