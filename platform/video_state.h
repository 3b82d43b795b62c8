// The state behind video.h, shared by the back ends. Internal to the
// platform layer.
#pragma once

#include <cstdint>

#include "platform/video.h"

namespace platform {

struct video_state {
    std::uint8_t cells[screen_rows * screen_columns * 2];
    int mode = 3;
    int cursor_row = 0;
    int cursor_column = 0;
    int shape_start = 6;  // the colour adapter's two-line underline cursor
    int shape_end = 7;
};

video_state& video();
// Blanks every cell: light grey spaces.
void blank_cells(video_state* v);

// Whether the cursor shape hides the cursor (bit 5 of the start line).
inline bool cursor_hidden(const video_state& v) { return (v.shape_start & 0x20) != 0; }

}  // namespace platform
