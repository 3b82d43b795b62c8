// The display: all the state of the screen toolkit in one program, in one
// object. It holds the output window and attribute the screen calls write
// with, the panes and colours of the window last laid out, the item supplier
// of the list being run, the rectangle under the message box, where the next
// box is placed, and the 8 KB work area every message box, help screen and
// form of the program is shown with.
#pragma once

#include <cstdint>

#include "toolkit/colours.h"
#include "toolkit/list.h"
#include "toolkit/message.h"
#include "toolkit/region.h"
#include "toolkit/screen.h"
#include "toolkit/window.h"

namespace toolkit {

struct display {
    screen_state screen{.window_origin = {.row = 0, .column = 0},
                        .window_limit = {.row = 24, .column = 79},
                        .output_position = {.row = 1, .column = 1},
                        .attribute = 7,
                        .monochrome_adapter = false};
    // Pane rectangles of the window last laid out, for pane indexes 1 and 2
    // (entry 0 belongs to pane 1), and the width every pane receives; items
    // are written with pane_width, so pane_width - 2 characters show.
    pane_rect pane_rects[2] = {};
    int pane_width = 0;
    // Whether the gaps between two panes are one cell wider than usual;
    // decided when pane 1 is laid out.
    bool wide_gaps = false;
    window_colours active_colours{standard_colours, false};
    // The supplier of item texts of the list being run; null outside a run.
    item_callback active_item_callback = nullptr;
    saved_region_state saved_region = {};
    message_anchor_state message_anchor = {};
    std::uint8_t work_area[work_area_size] = {};
};

// The program's display, the one every toolkit call uses. There is one per
// program: it is made when the program is loaded (its parts are all
// constants, so it needs no code to run) and kept until the program ends.
inline display& the_display() {
    static display program_display;
    return program_display;
}

}  // namespace toolkit
