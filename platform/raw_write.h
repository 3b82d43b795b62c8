// Writing bytes to a file descriptor without the C library's streams, so
// that a signal handler can use it too. Internal to the platform layer.
#pragma once

#include <cstddef>

namespace platform {

// Writes all the bytes unless an error stops it. Async-signal-safe.
void write_all(int fd, const char* data, std::size_t count);

}  // namespace platform
