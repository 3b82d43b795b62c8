/*
 * Copies the screen cells under the message box to a save area and back. Both directions share one
 * row walk over the rectangle in saved_region, so saving must come before the box is drawn, and
 * the rectangle must not change until the cells are restored.
 */
#include "toolkit/region.h"

#include <cstring>

#include "platform/video.h"
#include "toolkit/display.h"

namespace toolkit {

namespace {

// The part of the saved rectangle that lies on the screen, row by row; the
// save area holds exactly those cells.
template <typename Copy>
void for_each_row(Copy copy) {
    const saved_region_state& region = the_display().saved_region;
    if (region.save_area == nullptr) {
        return;
    }
    // Clipping keeps the copy inside video memory: a box from column -1 to 20 is saved as columns
    // 1 to 20.
    int left = region.box_left < 1 ? 1 : region.box_left;
    int right = region.box_right > platform::screen_columns ? platform::screen_columns
                                                            : region.box_right;
    int top = region.box_top < 1 ? 1 : region.box_top;
    int bottom = region.box_bottom > platform::screen_rows ? platform::screen_rows
                                                           : region.box_bottom;
    if (left > right || top > bottom) {
        return;
    }
    std::size_t bytes = static_cast<std::size_t>(right - left + 1) * 2;
    std::uint8_t* save = region.save_area;
    for (int row = top; row <= bottom; ++row) {
        std::uint8_t* cells =
            platform::video_memory() + ((row - 1) * platform::screen_columns + (left - 1)) * 2;
        copy(cells, save, bytes);
        // Rows are packed without gaps: columns 28 to 53 take 26 * 2 = 52 bytes each.
        save += bytes;
    }
}

}  // namespace

void save_region() {
    for_each_row([](std::uint8_t* cells, std::uint8_t* save, std::size_t n) { std::memcpy(save, cells, n); });
}

void restore_region() {
    for_each_row([](std::uint8_t* cells, std::uint8_t* save, std::size_t n) { std::memcpy(cells, save, n); });
}

}  // namespace toolkit
