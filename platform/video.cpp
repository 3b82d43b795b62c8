#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/session_state.h"
#include "platform/terminal.h"
#include "platform/video_state.h"

namespace platform {
namespace {

void blank_cells(video_state* v) {
    for (int i = 0; i < screen_rows * screen_columns; ++i) {
        v->cells[i * 2] = ' ';
        v->cells[i * 2 + 1] = 0x07;
    }
}

}  // namespace

video_state& video() {
    static video_state state = [] {
        video_state v;
        blank_cells(&v);
        // A terminal without colours stands for the monochrome adapter; so
        // does TOV_VIDEO_MODE=7, for scripted runs.
        const char* forced = std::getenv("TOV_VIDEO_MODE");
        if (forced != nullptr && std::strcmp(forced, "7") == 0) {
            v.mode = 7;
        }
        return v;
    }();
    return state;
}

std::uint8_t* video_memory() { return video().cells; }

int video_mode() {
    if (current_mode() == run_mode::terminal && !terminal_has_colours()) {
        return 7;
    }
    return video().mode;
}

bool video_mode_available(int mode) {
    if (mode == 7) {
        return true;
    }
    if (mode == 2 || mode == 3) {
        return !(current_mode() == run_mode::terminal && !terminal_has_colours());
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
    video().shape_start = start_line & 0xFF;
    video().shape_end = end_line & 0xFF;
}

void video_get_cursor_shape(int* start_line, int* end_line) {
    *start_line = video().shape_start;
    *end_line = video().shape_end;
}

namespace {

std::chrono::steady_clock::time_point last_present;

}  // namespace

void present() {
    if (current_mode() == run_mode::terminal) {
        terminal_present(video());
        last_present = std::chrono::steady_clock::now();
    }
}

void present_soon() {
    if (current_mode() == run_mode::terminal &&
        std::chrono::steady_clock::now() - last_present > std::chrono::milliseconds(20)) {
        present();
    }
}

}  // namespace platform
