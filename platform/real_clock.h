// The real clock: BIOS ticks since local midnight and real sleeps. The
// display clock of terminal and batch runs, and the clock of every wait for
// another process. Internal to the platform layer.
#pragma once

#include <cstdint>

#include "platform/bios_clock.h"

namespace platform {

std::uint32_t real_ticks();
void real_sleep_ticks(std::uint32_t n);
dos_date real_date();

}  // namespace platform
