#include "platform/bios_keyboard.h"

#include "platform/session_state.h"
#include "platform/terminal.h"

namespace platform {

volatile std::sig_atomic_t break_pending = 0;

key_value keyboard_poll() {
    if (current_mode() == run_mode::terminal) {
        return terminal_read_key(false);
    }
    return key_none;
}

key_value keyboard_read() {
    switch (current_mode()) {
    case run_mode::terminal:
        present();
        return terminal_read_key(true);
    case run_mode::scripted:
        return scripted_next_key();
    case run_mode::batch:
        break;
    }
    // Without a terminal every wait is answered at once, as Esc.
    return key_esc;
}

bool take_break() {
    if (break_pending != 0) {
        break_pending = 0;
        return true;
    }
    return false;
}

}  // namespace platform
