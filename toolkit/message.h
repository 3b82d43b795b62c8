// Message boxes written in the markup: "$t" title "$t", body, "$b" bottom
// line "$b", "$c" centred blocks, "$n" line breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace toolkit {

constexpr std::size_t work_area_size = 8192;
constexpr std::size_t message_line_count = 23;
constexpr std::size_t message_line_size = 74;
constexpr std::size_t message_text_width = 72;
constexpr std::size_t saved_region_offset = message_line_count * message_line_size;  // 1702

struct message_anchor_state {
    int column;  // 0..80
    int row;     // 0..25
    char direction[3];
};

// Lays the text out in the display's work area, saves the cells under the
// box there and draws the box.
void show_message(const char* text, std::size_t length, char escape, char kind);
// An escape character for markup around `text` that the text does not hold
// ($ ^ ~ | ` #, the first free; \x01 when it holds them all), so that a
// name typed or read shows as it stands.
char markup_escape(std::string_view text);
void remove_message();
void set_message_position(const char* direction, int column, int row);
int wait_key_in(const char* keys);

}  // namespace toolkit
