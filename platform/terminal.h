// The terminal back end: the cell buffer drawn with ncurses on /dev/tty,
// keys read from it. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/keys.h"
#include "platform/video_state.h"

namespace platform {

// Opens /dev/tty; false when the process has no terminal.
bool terminal_open();
// Restores the terminal; safe to call more than once.
void terminal_close();
// Async-signal-safe restore for fatal signals.
void terminal_restore_from_signal();
// Async-signal-safe: restores the terminal, writes the text (code page 437,
// "\n" line feeds) and waits for one key.
void terminal_fault_stop(const char* text, std::size_t length);
bool terminal_has_colours();
void terminal_present(const video_state& v);
// A key value, 0 when `wait` is false and no key is waiting. Ctrl-C sets
// break_pending and gives 0.
key_value terminal_read_key(bool wait);
void terminal_bell();
// Appends a code page 437 character in the terminal's character set (its
// ASCII stand-in where the set has none).
void append_terminal_character(std::uint8_t code, std::string* out);
// Writes text to the terminal outside the screen (after terminal_close).
void write_terminal_text(const std::string& text);

}  // namespace platform
