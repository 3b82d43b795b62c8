// Code page 437, the PC's character set, and its Unicode equivalents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The Unicode character shown for a code page 437 byte (0 shows as blank).
char32_t cp437_to_unicode(std::uint8_t code);
// The code page 437 byte of a Unicode character; -1 when the code page has
// none. Control characters below 32 map to themselves.
int unicode_to_cp437(char32_t ch);
// Appends the UTF-8 form of a Unicode character.
void append_utf8(char32_t ch, std::string* out);
// Writes the UTF-8 form into out (room for 4 bytes); returns its length.
// Async-signal-safe.
std::size_t encode_utf8(char32_t ch, char* out);

// For a terminal that does not speak UTF-8: the letter of the VT100
// line-drawing set (the terminfo acsc keys) that draws a box-drawing or
// shading character, 0 for any other code. Double lines are drawn single.
char cp437_line_drawing(std::uint8_t code);
// A plain ASCII character that stands in for the code: the code itself when
// it is printable ASCII, the letter without its accent, a look-alike sign.
char cp437_ascii_stand_in(std::uint8_t code);

// The box-drawing characters of the screens and the menu files.
enum box_glyph : std::uint8_t {
    box_double_top_left = 0xC9,
    box_double_top_right = 0xBB,
    box_double_bottom_left = 0xC8,
    box_double_bottom_right = 0xBC,
    box_double_horizontal = 0xCD,
    box_double_vertical = 0xBA,
    box_single_top_left = 0xDA,
    box_single_top_right = 0xBF,
    box_single_bottom_left = 0xC0,
    box_single_bottom_right = 0xD9,
    box_single_horizontal = 0xC4,
    box_single_vertical = 0xB3,
};

}  // namespace platform
