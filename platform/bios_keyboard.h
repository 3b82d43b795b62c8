// The keyboard as the BIOS delivers it: key values (platform/keys.h) and the
// Ctrl-Break flag.
#pragma once

#include "platform/keys.h"

namespace platform {

// key_none when no key is waiting (a scripted run never has one waiting).
key_value keyboard_poll();
// Blocks until a key arrives. In scripted mode takes the next token of
// TOV_KEYS; when the script is used up the program ends with code 124.
key_value keyboard_read();
// True once after Ctrl-Break (Ctrl-C on the terminal) was pressed.
bool take_break();

}  // namespace platform
