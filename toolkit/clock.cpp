#include "platform/clock.h"
#include "platform/speaker.h"
#include "toolkit/batch.h"
#include "toolkit/screen.h"

namespace {

std::uint32_t clock_mark = 0;

}  // namespace

std::uint32_t read_ticks() { return platform::read_ticks(); }

int wait_ticks(std::uint32_t n) {
    if (batch_mode()) {
        // Without a screen there is nothing to hold on display.
        clock_mark = read_ticks();
        return 0;
    }
    std::uint32_t target = clock_mark + n;
    if (target > platform::ticks_per_day) {
        // The target lies after midnight: first wait for the count to wrap.
        target -= platform::ticks_per_day;
        for (std::uint32_t now = read_ticks(); now > target; now = read_ticks()) {
            platform::sleep_ticks(platform::ticks_per_day - now);
        }
    }
    for (std::uint32_t now = read_ticks(); now < target; now = read_ticks()) {
        platform::sleep_ticks(target - now);
    }
    clock_mark = read_ticks();
    return 0;
}

int beep(int frequency, int duration) {
    if (frequency < 37 || frequency > 32767) {
        return 1;
    }
    wait_ticks(0);
    platform::sound_beep(frequency, static_cast<std::uint32_t>(duration));
    wait_ticks(static_cast<std::uint32_t>(duration));
    speaker_off();
    return 0;
}

void speaker_off() {}

void error_beep() {
    beep(300, 4);
    flush_keys();
}
