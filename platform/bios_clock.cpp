#include "platform/bios_clock.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/scripted.h"
#include "platform/video.h"

namespace platform {
namespace {

// Ticks per second of the PC timer: 1193180 / 65536.
constexpr double ticks_per_second = 1193180.0 / 65536.0;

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

std::uint32_t real_ticks() {
    local_now n = now_local();
    double seconds = n.tm.tm_hour * 3600.0 + n.tm.tm_min * 60.0 + n.tm.tm_sec +
                     n.nanoseconds / 1e9;
    auto t = static_cast<std::uint32_t>(seconds * ticks_per_second);
    return t >= ticks_per_day ? ticks_per_day - 1 : t;
}

// The virtual clock of a scripted run starts at 08:00 and moves only when
// the program waits.
std::uint32_t virtual_tick_count = static_cast<std::uint32_t>(8 * 3600 * ticks_per_second);

}  // namespace

std::uint32_t clock_ticks() {
    return scripted_mode() ? virtual_tick_count : real_ticks();
}

void sleep_ticks(std::uint32_t n) {
    if (scripted_mode()) {
        virtual_tick_count = (virtual_tick_count + n) % ticks_per_day;
        return;
    }
    // A wait is when the program's screen is looked at.
    present();
    std::this_thread::sleep_for(std::chrono::microseconds(
        static_cast<long long>(n * 1e6 / ticks_per_second)));
}

dos_date get_date() {
    local_now n = now_local();
    dos_date d{n.tm.tm_year + 1900, n.tm.tm_mon + 1, n.tm.tm_mday, n.tm.tm_wday};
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
            std::mktime(&tm);
            d = dos_date{value / 10000, value / 100 % 100, value % 100, tm.tm_wday};
        }
    }
    return d;
}

dos_time get_time() {
    if (scripted_mode()) {
        auto hundredths = static_cast<long>(virtual_tick_count * 100.0 / ticks_per_second);
        return dos_time{static_cast<int>(hundredths / 360000),
                        static_cast<int>(hundredths / 6000 % 60),
                        static_cast<int>(hundredths / 100 % 60),
                        static_cast<int>(hundredths % 100)};
    }
    local_now n = now_local();
    return dos_time{n.tm.tm_hour, n.tm.tm_min, n.tm.tm_sec,
                    static_cast<int>(n.nanoseconds / 10000000)};
}

}  // namespace platform
