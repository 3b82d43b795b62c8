#include <gtest/gtest.h>

#include <vector>

#include "platform/bios_clock.h"
#include "toolkit/clock_wait.h"

namespace toolkit {

namespace {

// A clock that moves only when slept on, in steps of at most `step` ticks,
// and wraps at midnight like the BIOS count.
std::uint32_t fake_now = 0;
std::uint32_t fake_step = 1;
std::vector<std::uint32_t> readings;

std::uint32_t fake_read() {
    readings.push_back(fake_now);
    return fake_now;
}
void fake_sleep(std::uint32_t ticks) {
    std::uint32_t move = ticks < fake_step ? ticks : fake_step;
    fake_now = (fake_now + (move == 0 ? 1 : move)) % platform::ticks_per_day;
}

const tick_clock fake = {fake_read, fake_sleep};

TEST(WaitForMark, PlainWaitEndsAtTheTarget) {
    fake_now = 1000;
    fake_step = 7;
    EXPECT_EQ(wait_for_mark(1000, 36, fake), 1036u);
    fake_step = 1000;
    fake_now = 5000;
    EXPECT_EQ(wait_for_mark(5000, 0, fake), 5000u);
}

TEST(WaitForMark, TargetAfterMidnightWaitsForTheWrap) {
    // Mark 10 ticks before midnight, wait 18: the end comes 8 ticks after it,
    // not at once although every count before midnight is above 8.
    fake_step = 3;
    fake_now = platform::ticks_per_day - 10;
    readings.clear();
    std::uint32_t end = wait_for_mark(platform::ticks_per_day - 10, 18, fake);
    EXPECT_GE(end, 8u);
    EXPECT_LT(end, 100u);
    bool passed_midnight = false;
    for (std::uint32_t r : readings) {
        if (r < 100) passed_midnight = true;
    }
    EXPECT_TRUE(passed_midnight);
}

TEST(WaitForMark, TargetPassedBeforeTheWaitAcrossMidnightEndsAtOnce) {
    // The mark was set just before midnight and the count has wrapped and
    // passed the target already: no wait for the next day.
    struct {
        std::uint32_t mark, n, now;
    } cases[] = {
        {platform::ticks_per_day - 5, 10, 20},   // target after midnight, passed
        {platform::ticks_per_day - 50, 10, 20},  // target before midnight, passed
    };
    for (const auto& c : cases) {
        fake_step = 1;
        fake_now = c.now;
        readings.clear();
        EXPECT_EQ(wait_for_mark(c.mark, c.n, fake), c.now);
        EXPECT_EQ(readings.size(), 1u);
    }
}

}  // namespace

}  // namespace toolkit
