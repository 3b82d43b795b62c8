/*
 * Gives the keyboard to one list pane and turns keys into moves, marks, help and type-ahead
 * searches. run_pane draws the current item highlighted, reads a key and either returns it or lets
 * a movement function change current_item and top_item. Those functions redraw what lost the
 * highlight or came into view and leave the new highlight to the next pass of the loop. They keep
 * the highlight within the visible rows; with current_item below 0 there is none, and only
 * top_item moves.
 */
#include <cstring>

#include "platform/ascii.h"
#include "toolkit/clock.h"
#include "toolkit/help.h"
#include "toolkit/keyboard.h"
#include "toolkit/pane_draw.h"
#include "toolkit/screen.h"
#include "toolkit/list_run.h"

namespace toolkit {

namespace {

// The keys that end a type-ahead search.
constexpr const char* navigation_scans =
    scan_keys<key_up, key_down, key_pgup, key_pgdn, key_home, key_ctrl_home, key_end, key_ctrl_end,
              key_ins, key_del>;

int visible_rows(const list_pane& pane) { return rect_of(pane).visible_rows; }

bool highlighted(const list_pane& pane) { return pane.current_item >= 0; }

// Moves the highlight from the current item to another, drawing both.
void move_highlight(list_pane& pane, int item) {
    draw_pane_item(pane, pane.current_item, false);
    pane.current_item = item;
}

void step_up(list_pane& pane) {
    if (!highlighted(pane)) {
        if (pane.top_item <= 0) {
            error_beep();
            return;
        }
        --pane.top_item;
        select_item_area(pane);
        scroll_down();
        draw_pane_item(pane, pane.top_item, false);
        return;
    }
    if (pane.current_item > pane.top_item) {
        move_highlight(pane, pane.current_item - 1);
    } else if (pane.current_item <= 0) {
        error_beep();
    } else {
        // The old item must lose its highlight before the scroll, which moves the row as it looks
        // on the screen. The row opened at the top is filled by run_pane when it draws the new
        // current item.
        draw_pane_item(pane, pane.current_item, false);
        --pane.current_item;
        --pane.top_item;
        select_item_area(pane);
        scroll_down();
    }
}

void step_down(list_pane& pane) {
    int rows = visible_rows(pane);
    int count = pane.item_count;
    if (!highlighted(pane)) {
        if (pane.top_item + rows >= count) {
            error_beep();
            return;
        }
        ++pane.top_item;
        select_item_area(pane);
        scroll_up();
        draw_pane_item(pane, pane.top_item + rows - 1, false);
        return;
    }
    // A row below the highlight and an item for it are needed: with 10 rows and top 5, items up to
    // 13 move down without scrolling.
    if (pane.current_item - pane.top_item + 1 < rows && pane.current_item < count - 1) {
        move_highlight(pane, pane.current_item + 1);
    } else if (pane.current_item >= count - 1) {
        error_beep();
    } else {
        draw_pane_item(pane, pane.current_item, false);
        ++pane.current_item;
        ++pane.top_item;
        select_item_area(pane);
        scroll_up();
    }
}

void page_up(list_pane& pane) {
    int rows = visible_rows(pane);
    if (pane.top_item == 0) {
        error_beep();
        return;
    }
    int current = highlighted(pane) ? pane.current_item : pane.top_item;
    // With 10 rows, top 23 and current 27 become 13 and 17. When less than a page lies above, the
    // view stops at 0 and so does the highlight: top 3 with current 7 gives 0 and 0, with current
    // 12 it gives 0 and 2.
    if (pane.top_item >= rows) {
        current -= rows;
        pane.top_item -= rows;
    } else {
        pane.top_item = 0;
        current = current - rows < 0 ? 0 : current - rows;
    }
    if (highlighted(pane)) {
        pane.current_item = current;
    }
    draw_pane_items(pane);
}

void page_down(list_pane& pane) {
    int rows = visible_rows(pane);
    int count = pane.item_count;
    if (pane.top_item + rows >= count) {
        error_beep();
        return;
    }
    int current = highlighted(pane) ? pane.current_item : pane.top_item + rows;
    // The view moves a whole page even if the last one is then partly filled, and the highlight
    // stops at the last item: 25 items, 10 rows, top 10 and current 18 give top 20 and current 24.
    if (current + rows < count) {
        current += rows;
    } else {
        current = count - 1;
    }
    pane.top_item += rows;
    if (highlighted(pane)) {
        pane.current_item = current;
    }
    draw_pane_items(pane);
}

void go_first(list_pane& pane) {
    if (!highlighted(pane)) {
        if (pane.top_item == 0) {
            error_beep();
            return;
        }
        pane.top_item = 0;
        draw_pane_items(pane);
        return;
    }
    if (pane.current_item == 0) {
        error_beep();
        return;
    }
    if (pane.top_item != 0) {
        pane.top_item = 0;
        pane.current_item = 0;
        draw_pane_items(pane);
    } else {
        move_highlight(pane, 0);
    }
}

void go_last(list_pane& pane) {
    int rows = visible_rows(pane);
    int count = pane.item_count;
    // With 25 items and 10 rows this is 15, so End shows a full page; a list shorter than the pane
    // starts at 0.
    int last_page_top = count > rows ? count - rows : 0;
    if (!highlighted(pane)) {
        if (pane.top_item + rows >= count) {
            error_beep();
            return;
        }
        pane.top_item = last_page_top;
        draw_pane_items(pane);
        return;
    }
    if (pane.current_item >= count - 1) {
        error_beep();
        return;
    }
    if (count - 1 >= pane.top_item + rows) {
        pane.top_item = last_page_top;
        pane.current_item = count - 1;
        draw_pane_items(pane);
    } else {
        move_highlight(pane, count - 1);
    }
}

void toggle_mark(list_pane& pane, std::uint8_t mark) {
    if (!highlighted(pane) || pane.marks == nullptr) {
        error_beep();
        return;
    }
    // The same key again clears the mark and the other key replaces it: Ins, Del, Del leaves 1, 2,
    // 0 in turn.
    std::uint8_t& cell = pane.marks[pane.current_item];
    cell = cell == mark ? 0 : mark;
}

int first_letter(list_pane& pane, int item) {
    return platform::ascii_upper(static_cast<unsigned char>(item_text(pane, item)[0]));
}

// Compares the beginning of an item with the typed text, letters A to Z
// equal to a to z: negative when the item is smaller, 0 equal, positive
// greater.
int compare_beginning(list_pane& pane, int item, const list_run& run) {
    const char* text = item_text(pane, item);
    for (int i = 0; i < run.search_length; ++i) {
        // Only the item is folded here, since type_ahead stores the typed text in upper case. An
        // item that ends early gives 0 against a typed letter and so counts as smaller, and
        // nothing past its end is read.
        int a = platform::ascii_upper(static_cast<unsigned char>(text[i]));
        int b = static_cast<unsigned char>(run.search_text[i]);
        if (a != b) {
            return a - b;
        }
        if (a == 0) {
            break;
        }
    }
    return 0;
}

// The first item whose first letter is the key: a binary search over the
// sorted list, then back to the first of the neighbours with that letter.
int search_first_letter(list_pane& pane, int key) {
    // The key must already be in upper case and the items sorted without regard to case; an empty
    // list gives -1.
    int low = 0;
    int high = pane.item_count - 1;
    while (low <= high) {
        int middle = low + (high - low) / 2;
        int letter = first_letter(pane, middle);
        if (letter == key) {
            while (middle > 0 && first_letter(pane, middle - 1) == key) {
                --middle;
            }
            return middle;
        }
        if (letter < key) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return -1;
}

// Starts at the current item, which already matches the shorter text, and gives up at the first
// greater item because the list is sorted. With AB, AD, AF and AB current, AD finds the second
// item, while AC ends there with -1.
int search_onward(list_pane& pane, const list_run& run) {
    for (int item = pane.current_item; item < pane.item_count; ++item) {
        int order = compare_beginning(pane, item, run);
        if (order == 0) {
            return item;
        }
        if (order > 0) {
            return -1;
        }
    }
    return -1;
}

void type_ahead(list_pane& pane, list_run& run, int key) {
    if (run.search_length >= search_capacity) {
        error_beep();
        return;
    }
    key = platform::ascii_upper(key);
    // The letter is added before the search and taken back when nothing matches, so the text kept
    // is one that an item begins with, and another letter can be tried.
    run.search_text[run.search_length++] = static_cast<char>(key);
    run.search_text[run.search_length] = '\0';
    int match = run.search_length == 1 ? search_first_letter(pane, key) : search_onward(pane, run);
    if (match < 0) {
        run.search_text[--run.search_length] = '\0';
        error_beep();
        return;
    }
    if (match == pane.current_item) {
        return;
    }
    int rows = visible_rows(pane);
    if (match < pane.top_item || match >= pane.top_item + rows) {
        pane.current_item = match;
        pane.top_item = match;
        draw_pane_items(pane);
    } else {
        move_highlight(pane, match);
    }
}

bool is_exit_key(const list_pane& pane, int key) {
    return key > 0 ? in_key_set(pane.exit_chars, key) : in_key_set(pane.exit_scans, -key);
}

bool is_blocked_key(const list_pane& pane, int key) {
    return key > 0 ? in_key_set(pane.blocked_chars, key) : in_key_set(pane.blocked_scans, -key);
}

bool is_switch_key(const list_run& run, int key) {
    return run.switch_panes && (key == list_key(key_left) || key == list_key(key_right));
}

void act_on_key(list_pane& pane, list_run& run, int key) {
    // Negation makes scan codes positive to match the cases; characters become negative and reach
    // only the default.
    switch (-key) {
        case key_scan(key_up):
            step_up(pane);
            return;
        case key_scan(key_down):
            step_down(pane);
            return;
        case key_scan(key_pgup):
            page_up(pane);
            return;
        case key_scan(key_pgdn):
            page_down(pane);
            return;
        case key_scan(key_home):
        case key_scan(key_ctrl_home):
            go_first(pane);
            return;
        case key_scan(key_end):
        case key_scan(key_ctrl_end):
            go_last(pane);
            return;
        case key_scan(key_f1):
            show_list_help(run.help);
            return;
        case key_scan(key_ins):
            toggle_mark(pane, 1);
            return;
        case key_scan(key_del):
            toggle_mark(pane, 2);
            return;
        case key_scan(key_left):
        case key_scan(key_right):
            // When panes switch, nothing is done here: run_pane returns the key and run_window
            // changes the pane.
            if (!is_switch_key(run, key)) {
                error_beep();
            }
            return;
        default:
            break;
    }
    if (key >= 32 && key <= 254 && highlighted(pane)) {
        type_ahead(pane, run, key);
        return;
    }
    error_beep();
}

// The key in list form: the character code, or minus the scan code.
int read_list_key() {
    return list_key(static_cast<key_value>(wait_key_keypad()));
}

}  // namespace

int run_pane(list_pane& pane, list_run& run) {
    for (;;) {
        if (highlighted(pane)) {
            draw_pane_item(pane, pane.current_item, true);
        }
        draw_pane_indicators(pane);
        if (run.search_length > 0 && highlighted(pane)) {
            const pane_rect& rect = rect_of(pane);
            // The cursor shows how much of the item the typed text covers: item_left 5 and two
            // letters put it at column 7.
            set_cursor(rect.item_top + pane.current_item - pane.top_item,
                       rect.item_left + run.search_length);
            show_cursor();
        }
        int key = read_list_key();
        hide_cursor();

        bool exit_key = is_exit_key(pane, key);
        if (!exit_key) {
            if (is_blocked_key(pane, key)) {
                error_beep();
            } else {
                act_on_key(pane, run, key);
            }
        }
        // Moves and marks end the search, even when the key was blocked or ends the turn;
        // otherwise the next letter would extend text that the new item may not begin with.
        if (highlighted(pane) && key < 0 && in_key_set(navigation_scans, -key)) {
            run.search_length = 0;
            run.search_text[0] = '\0';
        }
        // A blocked Left or Right has only beeped and keeps the pane's turn. On leaving, the item
        // is drawn plain, as the highlight belongs to the pane that has the keyboard.
        if (exit_key || (is_switch_key(run, key) && !is_blocked_key(pane, key))) {
            if (highlighted(pane)) {
                draw_pane_item(pane, pane.current_item, false);
            }
            return key;
        }
    }
}

}  // namespace toolkit
