// The file server's named semaphores, as lock files in TOV_SEMAPHORES (by
// default a tov-semaphores directory in the temporary directory), one per
// name, taken with POSIX record locks so they work across processes and NFS.
// A lock file goes when the last handle on it closes, except on NFS and
// SMB/CIFS, where it stays.
#pragma once

#include <cstdint>

namespace platform {

// Completion codes: 0 success; anything else a failure.
enum semaphore_completion : int {
    semaphore_unavailable = 0xFD,  // the lock file could not be opened
    semaphore_timed_out = 0xFE,
    semaphore_invalid = 0xFF,  // bad handle, name (empty or over 127 bytes) or value
};

// The name is a plain text (a file name or DOS path; letter case does not
// matter); the initial value (1 to 127) is how many may hold the semaphore
// at once. Opening creates the lock file (and its directory) when missing.
int named_semaphore_open(const char* name, int initial_value, std::uint32_t* handle);
// Waits up to `timeout_ticks` clock ticks, polling in real time in every
// mode (the holder is another process); 0 tries once.
int named_semaphore_wait(std::uint32_t handle, int timeout_ticks);
// Gives back what this handle holds; does nothing after a failed wait.
int named_semaphore_signal(std::uint32_t handle);
// Closes the handle, giving back its hold; the last handle of any process
// on the semaphore removes its lock file.
int named_semaphore_close(std::uint32_t handle);

}  // namespace platform
