// Scrolling lists: windows whose panes hold text items that the user moves
// a highlight through (or only scrolls, in browse mode), searches by typing,
// marks with Ins and Del, and leaves with the pane's exit keys.
#pragma once

#include <cstdint>

namespace toolkit {

struct window_desc;

// One pane of a window, usually a static initialised record of the
// application, chained from the window through next_pane.
struct list_pane {
    int pane_index;           // 1 or 2: position from the left
    int item_count;
    const char** items;       // item_count texts; a null entry comes from the item callback
    std::uint8_t* marks;      // item_count bytes: 0, 1 (Ins) or 2 (Del); null: no marking
    const char* pane_title;   // in the top border
    const char* home_text;    // top border: the first item can be reached
    const char* pgup_text;    // top border: items hidden above
    const char* end_text;     // bottom border: the last item can be reached
    const char* pgdn_text;    // bottom border: items hidden below
    const char* counter_text; // bottom border, with one placeholder byte 0xFF; null: none
    int current_item;         // highlighted item; -1: browse mode
    int top_item;             // item on the first visible row
    // Key sets (char_keys, scan_keys): the character keys and the extended
    // keys that end the run, and those a pane does not act on.
    const char* exit_chars;
    const char* exit_scans;
    const char* blocked_chars;
    const char* blocked_scans;  // a Left or Right here does not switch panes
    std::uint16_t last_key;   // the key that ended the last run, as wait_key gives it
    list_pane* next_pane;
    // Browse mode writes no counter, unless this is set: the counter then
    // counts the position of the first row shown.
    bool browse_counter;
};

// Supplies the item texts of the range first..last (last may lie beyond the
// last item; such indexes are ignored).
using item_callback = void (*)(int first_index, int last_index);

// Draws the window and its panes and, unless current_pane is 0 or less,
// gives the keyboard to the current pane until one of its exit keys ends the
// run. Returns 1 when any item of any pane carries a mark, else 0. The pane
// that ended the run stays current; every pane keeps its view.
int run_window(window_desc& window, item_callback callback);

}  // namespace toolkit
