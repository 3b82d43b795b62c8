// The clock and the speaker: ticks, display waits and beeps.
#pragma once

#include <cstdint>

namespace toolkit {

std::uint32_t read_ticks();
// Holds the screen until n ticks after the end of the last wait.
int wait_ticks(std::uint32_t n);
int beep(int frequency, int duration);
void speaker_off();
void error_beep();

}  // namespace toolkit
