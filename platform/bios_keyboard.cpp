/*
 * Passes key requests to the active back end and hands out a pending Ctrl-Break once, clearing it
 * when taken.
 */
#include "platform/bios_keyboard.h"

#include "platform/back_end.h"
#include "platform/break_flag.h"

namespace platform {

key_value keyboard_poll() { return active_back_end().poll_key(); }

key_value keyboard_read() { return active_back_end().read_key(); }

bool take_break() {
    if (break_pending != 0) {
        break_pending = 0;
        return true;
    }
    return false;
}

}  // namespace platform
