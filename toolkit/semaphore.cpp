/*
 * Hands each semaphore call straight to its counterpart in the platform layer and returns that
 * layer's completion code unchanged, so handling a failure is left to the caller.
 */
#include "toolkit/semaphore.h"

#include "platform/named_semaphores.h"

namespace toolkit {

int semaphore_open(const char* name, int initial_value, std::uint32_t* handle) {
    return platform::named_semaphore_open(name, initial_value, handle);
}

int semaphore_wait(std::uint32_t handle, int timeout) {
    return platform::named_semaphore_wait(handle, timeout);
}

int semaphore_signal(std::uint32_t handle) { return platform::named_semaphore_signal(handle); }

int semaphore_close(std::uint32_t handle) { return platform::named_semaphore_close(handle); }

}  // namespace toolkit
