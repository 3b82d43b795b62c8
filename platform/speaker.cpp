/*
 * Passes each beep unchanged to whichever back end is active.
 */
#include "platform/speaker.h"

#include "platform/back_end.h"

namespace platform {

void sound_beep(int hz, std::uint32_t ticks) { active_back_end().beep(hz, ticks); }

}  // namespace platform
