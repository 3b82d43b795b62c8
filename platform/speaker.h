// The PC speaker: the terminal bell. Only sounds it; the caller waits out
// the duration. A scripted run records it in the screen file as
// "beep <hz> <ticks>".
#pragma once

#include <cstdint>

namespace platform {

void sound_beep(int hz, std::uint32_t ticks);

}  // namespace platform
