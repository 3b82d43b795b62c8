/*
 * Holds the one break flag, in a type signal handlers may write.
 */
#include "platform/break_flag.h"

namespace platform {

volatile std::sig_atomic_t break_pending = 0;

}  // namespace platform
