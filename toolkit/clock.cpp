/*
 * Paces the display from one shared mark, the tick count at which the last wait ended. A wait is
 * measured from that mark and not from the call, so time spent working in between counts towards
 * it.
 */
#include "toolkit/clock.h"

#include "platform/bios_clock.h"
#include "platform/session.h"
#include "platform/speaker.h"
#include "toolkit/batch.h"
#include "toolkit/clock_wait.h"
#include "toolkit/keyboard.h"

namespace toolkit {

namespace {

std::uint32_t clock_mark = 0;

}  // namespace

std::uint32_t read_ticks() { return platform::clock_ticks(); }

int wait_ticks(std::uint32_t n) {
    if (!platform::screen_shown()) {
        // Without a screen there is nothing to hold on display.
        clock_mark = read_ticks();
        return 0;
    }
    static const tick_clock bios_clock = {platform::clock_ticks, platform::sleep_ticks};
    clock_mark = wait_for_mark(clock_mark, n, bios_clock);
    return 0;
}

int beep(int frequency, int duration) {
    if (frequency < 37 || frequency > 32767) {
        return 1;
    }
    // A wait of 0 returns at once but moves the mark to now, so the duration below counts from the
    // beep.
    wait_ticks(0);
    platform::sound_beep(frequency, static_cast<std::uint32_t>(duration));
    wait_ticks(static_cast<std::uint32_t>(duration));
    speaker_off();
    return 0;
}

void speaker_off() {}

// Flushing after the beep also drops keys typed while it sounded.
void error_beep() {
    beep(300, 4);
    flush_keys();
}

}  // namespace toolkit
