// The BIOS clock: ticks since local midnight (1193180 / 65536 per second),
// the DOS date, and real-time waits. In scripted mode the clock is virtual:
// waits return at once and move the tick count on.
#pragma once

#include <cstdint>

namespace platform {

constexpr std::uint32_t ticks_per_day = 0x1800B0;

std::uint32_t clock_ticks();
// Sleeps for about n ticks (virtual clock: advances it by n).
void sleep_ticks(std::uint32_t n);

struct dos_date {
    int year;
    int month;
    int day;
    int weekday;  // 0 Sunday
};
// Today's date; TOV_TODAY=YYYYMMDD overrides it.
dos_date get_date();

struct dos_time {
    int hour;
    int minute;
    int second;
    int hundredths;
};
dos_time get_time();

}  // namespace platform
