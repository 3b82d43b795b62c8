// Internal to the platform layer: the run mode and the break flag.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>

#include "platform/keys.h"
#include "platform/session.h"

namespace platform {

extern volatile std::sig_atomic_t break_pending;

// Output for standard output or standard error (handle 1 or 2) while the
// terminal shows the program's screen and that handle is the terminal too:
// kept with the teletype lines and written once the terminal is restored,
// instead of being written over the screen. False when the handle is not
// the terminal; the caller then writes the bytes itself.
bool capture_console_output(int handle, const void* data, std::size_t count);

// Writes the scripted frame of a key wait or of the exit.
void scripted_write_frame(const char* kind);
// Takes the next scripted key; ends the run with 124 when none is left.
key_value scripted_next_key();
void scripted_beep(int hz, std::uint32_t ticks);
// Opens TOV_KEYS and TOV_SCREEN; false (with a message) when the script is bad.
bool scripted_open();
// The script ran out at a key wait: ends the run with code 124.
[[noreturn]] void session_end_script();

}  // namespace platform
