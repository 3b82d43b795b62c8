// The saved screen region: the cells under the message box on the screen,
// kept so that removing the box gives them back.
#pragma once

#include <cstdint>

namespace toolkit {

// The rectangle of the message box last shown, 1-based screen coordinates;
// its cells are kept in the display's work area from byte 1702 on.
struct saved_region_state {
    int box_left;
    int box_top;
    int box_right;
    int box_bottom;
    std::uint8_t* save_area;
};

void save_region();
void restore_region();

}  // namespace toolkit
