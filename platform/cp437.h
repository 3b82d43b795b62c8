// Code page 437, the PC's character set, and its Unicode equivalents.
#pragma once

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

}  // namespace platform
