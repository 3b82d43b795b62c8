// Framed windows with one or two panes: a double-line border, an optional
// title, subtitle and key line, and panes with single-line boxes that hold
// the scrolling lists. Corners that do not fit the screen stop the program.
#pragma once

#include <cstdint>

#include "toolkit/colours.h"

namespace toolkit {

struct help_record;
struct list_pane;

// One screen, usually a static initialised record of the application.
struct window_desc {
    int left;     // 1..78
    int top;      // 1..23
    int right;    // 1..80, not left of left
    int bottom;   // 1..25, at least top + 2
    const char* title;     // centred on the first inner row; empty or null: none
    const char* subtitle;  // the next row; only with a title
    const char* key_line;  // centred above the bottom border; empty or null: none
    help_record* help;     // shown on F1 in the window's lists
    colour_set colours;   // on a colour adapter; video mode 7 has its own
    int pane_count;    // 1 or 2
    int current_pane;  // 1-based pane with the keyboard; 0 or less: draw only
    list_pane* first_pane;
};

// The area inside a window's border, title rows and key line, screen
// coordinates.
struct window_area {
    int left;
    int top;
    int right;
    int bottom;
};

// The item area of a pane (inside its box), screen coordinates.
struct pane_rect {
    int item_left;
    int item_top;
    int item_right;
    int item_bottom;
    int visible_rows;
};

// The colours of the window last drawn: the descriptor's on a colour
// adapter, the fixed monochrome set in video mode 7.
struct window_colours : colour_set {
    bool monochrome;
};

// Chooses the colours, validates the corners, clears the window and draws
// border, title, subtitle and key line. Returns the inner area.
window_area draw_window(const window_desc& window);

// Computes the pane's rectangle, validates it, corrects its scroll state,
// draws its box and its items. Panes are laid out in chain order.
void layout_pane(list_pane& pane, int pane_count, const window_area& inner);

// The single-line box around the pane's items, its title, indicators and
// counter.
void draw_pane_box(const list_pane& pane);

// Writes the text centred in the given window row of a window spanning the
// screen columns left..right; the text is cut to the window width less two.
void centre_text(const char* text, int left, int right, int row);

}  // namespace toolkit
