// The keyboard as the BIOS delivers it: 16-bit key values, a character code
// or scan code * 256 for keys without one, and the Ctrl-Break flag.
#pragma once

#include <cstdint>

namespace platform {

// 0 when no key is waiting (a scripted run never has one waiting).
std::uint16_t poll_key();
// Blocks until a key arrives. In scripted mode takes the next token of
// TOV_KEYS; when the script is used up the program ends with code 124.
std::uint16_t wait_key();
// True once after Ctrl-Break (Ctrl-C on the terminal) was pressed.
bool take_break();

}  // namespace platform
