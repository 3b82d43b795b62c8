/*
 * Turns the system's local time into ticks since midnight and a calendar date, and sleeps for a
 * given number of ticks.
 */
#include "platform/real_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {

struct local_now {
    std::tm tm;
    long nanoseconds;
};

local_now now_local() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    local_now n{};
    localtime_r(&ts.tv_sec, &n.tm);
    n.nanoseconds = ts.tv_nsec;
    return n;
}

}  // namespace

std::uint32_t real_ticks() {
    local_now n = now_local();
    double seconds = n.tm.tm_hour * 3600.0 + n.tm.tm_min * 60.0 + n.tm.tm_sec +
                     n.nanoseconds / 1e9;
    auto t = static_cast<std::uint32_t>(seconds * ticks_per_second);
    // Keeps the result below ticks_per_day, even for a leap second, when tm_sec is 60.
    return t >= ticks_per_day ? ticks_per_day - 1 : t;
}

void real_sleep_ticks(std::uint32_t n) {
    std::this_thread::sleep_for(std::chrono::microseconds(
        static_cast<long long>(n * 1e6 / ticks_per_second)));
}

dos_date real_date() {
    local_now n = now_local();
    // tm_year counts from 1900 and tm_mon from 0; tm_wday is 0 on Sunday.
    return dos_date{n.tm.tm_year + 1900, n.tm.tm_mon + 1, n.tm.tm_mday, n.tm.tm_wday};
}

}  // namespace platform
