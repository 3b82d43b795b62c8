// The colour sets of the windows: the six attributes a window draws with, by
// what each one colours. Every screen names its set from here.
#pragma once

#include <cstdint>

namespace toolkit {

struct colour_set {
    std::uint8_t frame;    // borders and cleared space
    std::uint8_t empty;    // pane rows below the last item
    std::uint8_t item;     // items, title, subtitle, key line
    std::uint8_t current;  // the highlighted item
    std::uint8_t mark1;    // items marked with Ins
    std::uint8_t mark2;    // items marked with Del
};

// Every screen of the programs on a colour adapter: white on blue, the
// highlight white on black, Ins marks on green, Del marks on red.
constexpr colour_set standard_colours{
    .frame = 0x17, .empty = 0x17, .item = 0x17, .current = 0x07, .mark1 = 0x20, .mark2 = 0x40};

// What every window gets in video mode 7, whatever its record names.
constexpr colour_set monochrome_colours{
    .frame = 0x07, .empty = 0x07, .item = 0x07, .current = 0x70, .mark1 = 0x0F, .mark2 = 0x09};

}  // namespace toolkit
