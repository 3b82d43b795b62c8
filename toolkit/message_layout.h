// Internal to the toolkit: the two passes over a message text and the layout
// of its lines in the work_area, separate from drawing so that tests can
// check the lines and the box size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/message.h"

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
// One line of a message box as the work_area holds it, from byte 0 on:
// the column in the box where it starts (0 while it waits to be centred),
// its length and its characters.
struct message_line {
    std::uint8_t column;
    std::uint8_t length;
    std::uint8_t text[message_text_width];
};
static_assert(sizeof(message_line) == message_line_size);

// The line records of a work_area.
inline message_line* message_lines(std::uint8_t* work_area) {
    return reinterpret_cast<message_line*>(work_area);
}
inline const message_line* message_lines(const std::uint8_t* work_area) {
    return reinterpret_cast<const message_line*>(work_area);
}

message_layout layout_message(const char* text, std::size_t length, char escape,
                              std::uint8_t* work_area);

// The text as one line, for a run that nobody sees: the title, ": " and the
// words of the body, whole and one blank apart; the bottom line (the keys,
// which no one can press) is left out.
std::string message_plain_line(const char* text, std::size_t length, char escape);

// The width limit for the measured sizes.
int message_width_limit(const message_measure& m);

}  // namespace toolkit
