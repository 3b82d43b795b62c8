// The file server's named semaphores: open one named after the guarded file
// with value 1, wait with a time-out, do the work, signal, close. Completion
// codes: 0 success, anything else a failure.
#pragma once

#include <cstdint>

namespace toolkit {

// The name is a plain zero-terminated text; it is unchanged afterwards.
int semaphore_open(const char* name, int initial_value, std::uint32_t* handle);
// `timeout` in clock ticks (65535 waits about an hour).
int semaphore_wait(std::uint32_t handle, int timeout);
int semaphore_signal(std::uint32_t handle);
int semaphore_close(std::uint32_t handle);

}  // namespace toolkit
