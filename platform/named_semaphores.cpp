// Named semaphores as lock files: one file per name in TOV_SEMAPHORES (or a
// tov-semaphores directory in the temporary directory), held with record
// locks on open file descriptions, so that two opens conflict even inside one
// process, and several processes and NFS clients see each other's holders.
//
// Byte N of a lock file (N below the semaphore's value) is a slot: a holder
// write-locks one. Every open handle also read-locks the presence byte for
// as long as it is open, waiting or not. The last handle to close takes the
// presence byte for writing, which it gets only when no other handle has the
// file open, and unlinks the file while it holds it. An opener marks its
// presence and then checks that the path still names the file it opened;
// when a closing handle unlinked it in between, it opens the path again. So
// every handle that holds or waits has the one file the path names.
#include "platform/named_semaphores.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/bios_clock.h"
#include "platform/dos_internal.h"
#include "platform/real_clock.h"
#include "platform/temporary_files.h"

namespace platform {
namespace {

constexpr std::size_t max_name_length = 127;
constexpr int max_value = 127;
// Past every slot: read-locked by each open handle.
constexpr int presence_byte = max_value;

struct semaphore {
    int fd = -1;
    int slots = 1;     // the initial value: how many may hold it at once
    int held = -1;     // the slot this handle holds, or -1
    std::string path;  // the lock file
    bool removable = false;  // the last handle to close unlinks the file
};

std::vector<std::optional<semaphore>> semaphores;

std::string semaphore_directory() {
    const char* dir = std::getenv("TOV_SEMAPHORES");
    if (dir != nullptr && dir[0] != '\0') {
        return dir;
    }
    return temporary_directory() + "/tov-semaphores";
}

// Makes the directory and its parents; true when it exists afterwards.
bool make_directories(const std::string& dir) {
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) {
        return S_ISDIR(st.st_mode);
    }
    std::size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_directories(dir.substr(0, slash))) {
        return false;
    }
    return mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST;
}

// The lock file name of a semaphore name. Names are DOS paths, which are
// case-blind, so the name is upper-cased; every byte other than letters,
// digits, "_", "-" and "." is written as %XX, and the "sem-" prefix keeps
// the result from ever being "." or "..": the file stays in the directory.
std::string lock_file_name(const char* name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "sem-";
    for (const char* p = name; *p != '\0'; ++p) {
        char c = ascii_upper(*p);
        auto u = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
            c == '.') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

semaphore* lookup(std::uint32_t handle) {
    if (handle == 0 || handle > semaphores.size() || !semaphores[handle - 1]) {
        return nullptr;
    }
    return &*semaphores[handle - 1];
}

enum class lock_mode { try_once, wait };

int set_lock(int fd, short type, int byte, lock_mode mode = lock_mode::try_once) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
#ifdef F_OFD_SETLK
    const int command = mode == lock_mode::wait ? F_OFD_SETLKW : F_OFD_SETLK;
#else
    const int command = mode == lock_mode::wait ? F_SETLKW : F_SETLK;
#endif
    int rc = 0;
    do {
        rc = fcntl(fd, command, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Whether the path still names the open file (same device and inode).
bool names_open_file(const std::string& path, int fd) {
    struct stat open_file {};
    struct stat named {};
    return fstat(fd, &open_file) == 0 && stat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
           open_file.st_ino == named.st_ino;
}

// The file system types (statfs) of NFS and SMB/CIFS, where lock files
// stay: unlinking a file that other clients hold open leaves stale handles
// there.
constexpr unsigned long keeps_lock_files[] = {
    0x6969UL,      // NFS
    0x517BUL,      // SMB
    0xFF534D42UL,  // CIFS
    0xFE534D42UL,  // SMB2
};

// Whether the last handle to close removes the lock file. Without locks of
// open file descriptions two handles of one process would not see each
// other, so the files stay there too.
bool lock_file_removable(int fd) {
#ifdef F_OFD_SETLK
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0) return false;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return std::find(std::begin(keeps_lock_files), std::end(keeps_lock_files), type) == std::end(keeps_lock_files);
#else
    (void)fd;
    return false;
#endif
}

// Opens the lock file and marks this handle present on it; -1 when it
// cannot be opened. The directory is made when it is missing (the first
// semaphore after a restart cleared the temporary directory).
int open_present(const std::string& dir, const std::string& path) {
    const auto open_lock_file = [&] { return open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666); };
    for (;;) {
        int fd = open_lock_file();
        if (fd < 0 && errno == ENOENT && make_directories(dir)) {
            fd = open_lock_file();
        }
        if (fd < 0) {
            return -1;
        }
        // A closing handle holds the presence byte only while it unlinks.
        if (set_lock(fd, F_RDLCK, presence_byte, lock_mode::wait) != 0) {
            close(fd);
            return -1;
        }
        if (names_open_file(path, fd)) {
            return fd;
        }
        // Unlinked after the open: the file at the path is the semaphore now.
        close(fd);
    }
}

// Takes a free slot; false when every slot is held.
bool try_take(semaphore* s) {
    for (int slot = 0; slot < s->slots; ++slot) {
        if (set_lock(s->fd, F_WRLCK, slot) == 0) {
            s->held = slot;
            return true;
        }
    }
    return false;
}

}  // namespace

int named_semaphore_open(const char* name, int initial_value, std::uint32_t* handle) {
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > max_name_length ||
        initial_value < 1 || initial_value > max_value) {
        return semaphore_invalid;
    }
    std::string dir = semaphore_directory();
    std::string path = detail::native_join(dir, lock_file_name(name));
    int fd = open_present(dir, path);
    if (fd < 0) {
        return semaphore_unavailable;
    }
    semaphore s;
    s.fd = fd;
    s.slots = initial_value;
    s.removable = lock_file_removable(fd);
    s.path = std::move(path);
    for (std::size_t i = 0; i < semaphores.size(); ++i) {
        if (!semaphores[i]) {
            semaphores[i] = s;
            *handle = static_cast<std::uint32_t>(i + 1);
            return 0;
        }
    }
    semaphores.push_back(s);
    *handle = static_cast<std::uint32_t>(semaphores.size());
    return 0;
}

int named_semaphore_wait(std::uint32_t handle, int timeout_ticks) {
    semaphore* s = lookup(handle);
    if (s == nullptr) {
        return semaphore_invalid;
    }
    std::uint32_t timeout = timeout_ticks > 0 ? static_cast<std::uint32_t>(timeout_ticks) : 0;
    if (s->held >= 0) {
        // This handle holds it already: the count is used up, and nothing
        // else in this process can signal while it waits.
        real_sleep_ticks(timeout);
        return semaphore_timed_out;
    }
    // Another process holds it: the wait is real time in every mode, the
    // whole time-out measured on the monotonic clock (a tick count of the
    // time of day would cut the wait short by up to a tick, and jump with
    // the wall clock).
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::microseconds(static_cast<long long>(timeout * 1e6 / ticks_per_second));
    for (;;) {
        if (try_take(s)) {
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return semaphore_timed_out;
        }
        real_sleep_ticks(1);
    }
}

int named_semaphore_signal(std::uint32_t handle) {
    semaphore* s = lookup(handle);
    if (s == nullptr) {
        return semaphore_invalid;
    }
    // Only this handle's own hold is given back: a signal after a wait that
    // timed out lets no one else in.
    if (s->held >= 0) {
        set_lock(s->fd, F_UNLCK, s->held);
        s->held = -1;
    }
    return 0;
}

int named_semaphore_close(std::uint32_t handle) {
    semaphore* s = lookup(handle);
    if (s == nullptr) {
        return semaphore_invalid;
    }
    if (s->held >= 0) {
        set_lock(s->fd, F_UNLCK, s->held);
    }
    // The presence byte for writing: no other handle holds or waits.
    if (s->removable && set_lock(s->fd, F_WRLCK, presence_byte) == 0 && names_open_file(s->path, s->fd)) {
        unlink(s->path.c_str());
    }
    close(s->fd);
    semaphores[handle - 1].reset();
    return 0;
}

}  // namespace platform
