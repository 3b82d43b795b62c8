/*
 * Repeats write from where the last call stopped, because one call may accept just part of the
 * bytes.
 */
#include "platform/raw_write.h"

#include <unistd.h>

namespace platform {

void write_all(int fd, const char* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(fd, data + done, count - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace platform
