// Turns the bytes a terminal sends into PC key values: escape sequences of
// the common terminals (xterm, VT220, the Linux console, tmux/screen) into
// scan code * 256, characters (UTF-8 or the locale's) into code page 437.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/keys.h"

namespace platform {

enum class decode_status {
    key,        // a key was decoded
    need_more,  // the bytes may be the start of a longer sequence
    ignored,    // the bytes make no key (unknown sequence): skip them
    refused,    // a character code page 437 lacks: skip and refuse
    brk,        // Ctrl-C, which stands for Ctrl-Break
};

struct decoded_key {
    decode_status status;
    std::size_t used;  // bytes consumed
    key_value key;
};

// The character set of the typed characters: UTF-8, or the one of the
// locale (LC_CTYPE) when the locale's is another.
enum class key_charset { utf8, locale };

// Decodes the first key of `bytes`. `complete` says that no more bytes are
// coming soon (the terminal went quiet), so a lone Esc is the Esc key.
decoded_key decode_key(const std::uint8_t* bytes, std::size_t count, bool complete,
                       key_charset set = key_charset::utf8);

}  // namespace platform
