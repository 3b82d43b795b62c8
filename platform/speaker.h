// The PC speaker: the terminal bell. A beep lasts its duration; a scripted
// run records it in the screen file as "beep <hz> <ticks>".
#pragma once

#include <cstdint>

namespace platform {

void sound_beep(int hz, std::uint32_t ticks);

}  // namespace platform
