// Internal to the toolkit: the two passes over a message text and the layout
// of its lines in the work_area, separate from drawing so that tests can
// check the lines and the box size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

struct message_measure {
    int body_size = 0;       // S
    int breaks = 0;          // n
    int framing_parts = 0;   // t
    int title_length = 0;
    int bottom_length = 0;
    int minimum_width = 15;
};

struct message_layout {
    message_measure measure;
    int width_limit = 0;
    int box_width = 0;
    int line_count = 0;
    std::vector<std::string> errors;  // markup errors, in the order met
};

// Lays the text out into the 23 line records at the start of `work_area`.
message_layout layout_message(const char* text, std::size_t length, char escape,
                              std::uint8_t* work_area);

// The width limit for the measured sizes.
int message_width_limit(const message_measure& m);

}  // namespace toolkit
