/*
 * Keeps the mode, cursor and cells in the single state that video() returns. Changes, including
 * those made through the video_memory pointer, stay in memory until present or present_soon hands
 * the state to the active back end. Set the mode before drawing, since that blanks the cells.
 */
#include "platform/video.h"

#include "platform/back_end.h"
#include "platform/video_state.h"

namespace platform {

std::uint8_t* video_memory() { return video().cells; }

int video_mode() {
    // Overrides the stored mode, which may still be 3.
    if (!active_back_end().has_colours()) {
        return 7;
    }
    return video().mode;
}

bool video_mode_available(int mode) {
    if (mode == 7) {
        return true;
    }
    if (mode == 2 || mode == 3) {
        return active_back_end().has_colours();
    }
    return false;
}

void video_set_mode(int mode) {
    video_state& v = video();
    v.mode = mode;
    blank_cells(&v);
    v.cursor_row = 0;
    v.cursor_column = 0;
    if (mode == 7) {
        v.shape_start = 11;
        v.shape_end = 12;
    } else {
        v.shape_start = 6;
        v.shape_end = 7;
    }
}

void set_hardware_cursor(int row, int column) {
    video().cursor_row = row;
    video().cursor_column = column;
}

void get_hardware_cursor(int* row, int* column) {
    *row = video().cursor_row;
    *column = video().cursor_column;
}

void video_set_cursor_shape(int start_line, int end_line) {
    // The low byte keeps bit 5, so a start line of 0x20 still hides the cursor.
    video().shape_start = start_line & 0xFF;
    video().shape_end = end_line & 0xFF;
}

void video_get_cursor_shape(int* start_line, int* end_line) {
    *start_line = video().shape_start;
    *end_line = video().shape_end;
}

void present() { active_back_end().present(video()); }

void present_soon() { active_back_end().present_soon(video()); }

}  // namespace platform
