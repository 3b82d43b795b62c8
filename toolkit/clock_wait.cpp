#include "toolkit/clock_wait.h"

#include "platform/bios_clock.h"

namespace toolkit {

std::uint32_t wait_for_mark(std::uint32_t mark, std::uint32_t n, const tick_clock& clock) {
    // The time gone since the mark is counted across midnight, where the
    // count starts again at 0. Counting it this way also ends the wait at
    // once when the target has passed before the wait began, even if
    // midnight came in between (a plain comparison with the count would
    // then wait for the next day).
    const std::uint32_t day = platform::ticks_per_day;
    if (n >= day) {
        n = day - 1;
    }
    for (;;) {
        std::uint32_t now = clock.read();
        std::uint32_t elapsed = (now + day - mark % day) % day;
        if (elapsed >= n) {
            return now;
        }
        clock.sleep(n - elapsed);
    }
}

}  // namespace toolkit
