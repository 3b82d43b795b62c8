#include "toolkit/keyboard.h"

#include "platform/bios_keyboard.h"
#include "platform/session.h"
#include "toolkit/batch.h"
#include "toolkit/fatal.h"

namespace toolkit {

namespace {

bool break_seen = false;
bool break_ignored = false;

}  // namespace

void check_break() {
    if (platform::take_break()) {
        break_seen = true;
    }
    if (break_seen && !break_ignored) {
        break_seen = false;
        fatal_stop(fatal_break);
    }
}

void ignore_break() { break_ignored = true; }

int poll_key() {
    check_break();
    return platform::keyboard_poll();
}

int wait_key() {
    report_pending_box();
    for (;;) {
        check_break();
        int key = platform::keyboard_read();
        check_break();
        if (key != 0) {
            return key;
        }
    }
}

// The terminal delivers the cursor keys of the keypad as scan codes whatever
// Num Lock says, so this is wait_key.
int wait_key_keypad() { return wait_key(); }

void flush_keys() {
    while (poll_key() != 0) {
    }
}

}  // namespace toolkit
