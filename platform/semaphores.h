// The file server's named semaphores, as lock files in TOV_SEMAPHORES (by
// default a tov-semaphores directory in the temporary directory), one per
// name, taken with POSIX record locks so they work across processes and NFS.
#pragma once

#include <cstdint>

namespace platform {

// Completion codes: 0 success; anything else a failure.
int semaphore_open(const char* name, int initial_value, std::uint32_t* handle);
// Waits up to `timeout_ticks` clock ticks (polling); 0 tries once.
int semaphore_wait(std::uint32_t handle, int timeout_ticks);
int semaphore_signal(std::uint32_t handle);
int semaphore_close(std::uint32_t handle);

}  // namespace platform
