// The BIOS clock: ticks since local midnight (1193180 / 65536 per second),
// the DOS date and time, and the waits of what the screen shows. In
// scripted mode the clock is virtual: waits return at once and move the tick
// count on; in batch mode, where nobody sees a screen, they are skipped.
#pragma once

#include <cstdint>

namespace platform {

constexpr std::uint32_t ticks_per_day = 0x1800B0;
// Ticks per second of the PC timer: 1193180 / 65536.
constexpr double ticks_per_second = 1193180.0 / 65536.0;

std::uint32_t clock_ticks();
// Holds the screen for about n ticks.
void sleep_ticks(std::uint32_t n);

struct dos_date {
    int year;
    int month;
    int day;
    int weekday;  // 0 Sunday
};
// Today's date; TOV_TODAY=YYYYMMDD overrides it.
dos_date get_date();

}  // namespace platform
