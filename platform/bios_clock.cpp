/*
 * Ticks and waits go to the active back end; the date comes from real_date unless TOV_TODAY holds
 * eight characters that pass the range checks.
 */
#include "platform/bios_clock.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/back_end.h"
#include "platform/real_clock.h"

namespace platform {

std::uint32_t clock_ticks() { return active_back_end().ticks(); }

void sleep_ticks(std::uint32_t n) { active_back_end().display_wait(n); }

dos_date get_date() {
    dos_date d = real_date();
    const char* today = std::getenv("TOV_TODAY");
    if (today != nullptr && std::strlen(today) == 8) {
        int value = std::atoi(today);
        std::tm tm{};
        tm.tm_year = value / 10000 - 1900;
        tm.tm_mon = value / 100 % 100 - 1;
        tm.tm_mday = value % 100;
        tm.tm_hour = 12;
        if (value > 0 && tm.tm_mon >= 0 && tm.tm_mon < 12 && tm.tm_mday >= 1 &&
            tm.tm_mday <= 31) {
            // Called for the tm_wday it fills in; at noon, a one-hour daylight saving shift cannot
            // change the day.
            std::mktime(&tm);
            d = dos_date{value / 10000, value / 100 % 100, value % 100, tm.tm_wday};
        }
    }
    return d;
}

}  // namespace platform
