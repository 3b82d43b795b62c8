// Internal to the toolkit: waiting for a clock mark, apart from the clock
// itself so that the midnight wrap can be tested with a clock of the test's.
#pragma once

#include <cstdint>

namespace toolkit {

struct tick_clock {
    std::uint32_t (*read)();
    void (*sleep)(std::uint32_t ticks);
};

// Waits until the tick count reaches mark + n, across midnight if the target
// lies beyond one day; returns the count at the end (the new mark).
std::uint32_t wait_for_mark(std::uint32_t mark, std::uint32_t n, const tick_clock& clock);

}  // namespace toolkit
