#include "platform/video_state.h"

#include <cstdlib>
#include <cstring>

namespace platform {

void blank_cells(video_state* v) {
    for (int i = 0; i < screen_rows * screen_columns; ++i) {
        v->cells[i * 2] = ' ';
        v->cells[i * 2 + 1] = 0x07;
    }
}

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

}  // namespace platform
