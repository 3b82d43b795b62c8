// The Ctrl-Break flag: set by Ctrl-C on the terminal, by the Break token of
// a key script and by SIGINT; taken by take_break. Internal to the platform
// layer.
#pragma once

#include <csignal>

namespace platform {

extern volatile std::sig_atomic_t break_pending;

}  // namespace platform
