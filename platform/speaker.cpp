#include "platform/speaker.h"

#include "platform/session_state.h"
#include "platform/terminal.h"

namespace platform {

void sound_beep(int hz, std::uint32_t ticks) {
    switch (current_mode()) {
    case run_mode::terminal:
        terminal_bell();
        break;
    case run_mode::scripted:
        scripted_beep(hz, ticks);
        break;
    case run_mode::batch:
        break;
    }
}

}  // namespace platform
