// Internal to the platform layer: the run mode and the break flag.
#pragma once

#include <csignal>
#include <cstdint>

#include "platform/session.h"

namespace platform {

extern volatile std::sig_atomic_t break_pending;

// Writes the scripted frame of a key wait or of the exit.
void scripted_write_frame(const char* kind);
// Takes the next scripted key; ends the run with 124 when none is left.
std::uint16_t scripted_next_key();
void scripted_beep(int hz, std::uint32_t ticks);
// Opens TOV_KEYS and TOV_SCREEN; false (with a message) when the script is bad.
bool scripted_open();
// The script ran out at a key wait: ends the run with code 124.
[[noreturn]] void session_end_script();

}  // namespace platform
