// Case-blind names of directories, read once and kept current by inotify on
// local file systems.
#include "platform/directory_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/ascii.h"

namespace platform::detail {
namespace {

// File systems whose every change, by any process, reaches inotify: the
// local ones. Network file systems are changed by other machines unseen.
bool notices_every_change(int directory_fd) {
    struct statfs fs {};
    if (fstatfs(directory_fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53UL:      // ext2, ext3, ext4
        case 0x01021994UL:  // tmpfs
        case 0x58465342UL:  // xfs
        case 0x9123683EUL:  // btrfs
        case 0xF2F52010UL:  // f2fs
            return true;
        default:
            return false;
    }
}

// The names of one directory by their upper-case form; a set, because on
// Linux names that differ only in case can stand side by side.
using names_by_upper = std::unordered_map<std::string, std::set<std::string>>;

void add_name(names_by_upper& names, const std::string& name) {
    names[ascii_upper(name)].insert(name);
}

void remove_name(names_by_upper& names, const std::string& name) {
    auto it = names.find(ascii_upper(name));
    if (it == names.end()) return;
    it->second.erase(name);
    if (it->second.empty()) names.erase(it);
}

// Reads a directory from an open descriptor (which it closes).
bool read_names(int directory_fd, names_by_upper* names) {
    DIR* d = fdopendir(directory_fd);
    if (d == nullptr) {
        close(directory_fd);
        return false;
    }
    while (dirent* e = readdir(d)) add_name(*names, e->d_name);
    closedir(d);
    return true;
}

bool first_match(const names_by_upper& names, const std::string& name, std::string* found) {
    auto it = names.find(ascii_upper(name));
    if (it == names.end() || it->second.empty()) return false;
    *found = *it->second.begin();
    return true;
}

constexpr std::uint32_t watched_changes = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                          IN_ONLYDIR;

// The directories read so far, by watch: a watch stands for one directory
// (inode), whatever path led to it.
class name_index {
public:
    // Whether the index could answer (the directory is local and watched);
    // then *matched tells whether a name matched.
    bool lookup(const std::string& dir, const std::string& name, std::string* found, bool* matched) {
        std::lock_guard<std::mutex> hold(mutex_);
        // A child made by fork shares the notice queue with its parent:
        // reading from it would take the parent's notices. It starts its own.
        if (owner_ != getpid()) {
            close_notices();
            owner_ = getpid();
            notices_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        }
        if (notices_ < 0) return false;
        // A directory read before is known by its device and inode. The
        // notices are applied after the status was taken: a directory that
        // was removed meanwhile has its watch's end (IN_IGNORED) in the
        // queue by then, before its inode number can be given to another.
        struct stat st {};
        if (stat(dir.c_str(), &st) != 0) return false;
        if (!apply_notices()) return false;
        if (auto known = watches_.find(inode_key{st.st_dev, st.st_ino}); known != watches_.end()) {
            if (auto it = directories_.find(known->second); it != directories_.end()) {
                *matched = first_match(it->second.names, name, found);
                return true;
            }
        }
        const int directory_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory_fd < 0) return false;
        if (!notices_every_change(directory_fd) || fstat(directory_fd, &st) != 0) {
            close(directory_fd);
            return false;
        }
        // Watched through the open descriptor, so that the watch and the
        // names read below are of the same directory even if the path
        // changes meanwhile. The watch is in place before the names are
        // read: a change during the reading arrives as a notice and is
        // applied on top at the next lookup.
        const std::string self = "/proc/self/fd/" + std::to_string(directory_fd);
        const int watch = inotify_add_watch(notices_, self.c_str(), watched_changes);
        if (watch < 0) {
            close(directory_fd);
            return false;
        }
        if (!apply_notices()) {
            close(directory_fd);
            return false;
        }
        auto it = directories_.find(watch);
        if (it == directories_.end()) {
            watched_directory read{inode_key{st.st_dev, st.st_ino}, {}};
            if (!read_names(directory_fd, &read.names)) return false;
            it = directories_.emplace(watch, std::move(read)).first;
        } else {
            close(directory_fd);
        }
        watches_[it->second.inode] = watch;
        *matched = first_match(it->second.names, name, found);
        return true;
    }

private:
    void close_notices() {
        if (notices_ >= 0) close(notices_);
        notices_ = -1;
        forget_all();
    }

    void forget_all() {
        directories_.clear();
        watches_.clear();
    }

    // Brings every directory read up to date with the changes noticed since.
    // False when the queue cannot be read (the index is then dropped).
    bool apply_notices() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = read(notices_, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN) return true;
                close_notices();
                return false;
            }
            if (got == 0) return true;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                apply(*event);
            }
        }
    }

    void apply(const inotify_event& event) {
        if (event.mask & IN_Q_OVERFLOW) {
            forget_all();  // notices were lost: read every directory again
            return;
        }
        auto it = directories_.find(event.wd);
        if (it == directories_.end()) return;
        if (event.mask & IN_IGNORED) {
            // The directory is gone or unmounted.
            if (auto known = watches_.find(it->second.inode);
                known != watches_.end() && known->second == event.wd) {
                watches_.erase(known);
            }
            directories_.erase(it);
            return;
        }
        if (event.len == 0) return;
        const std::string name(event.name, strnlen(event.name, event.len));
        if (event.mask & (IN_CREATE | IN_MOVED_TO)) add_name(it->second.names, name);
        if (event.mask & (IN_DELETE | IN_MOVED_FROM)) remove_name(it->second.names, name);
    }

    struct inode_key {
        dev_t device;
        ino_t inode;
        bool operator==(const inode_key&) const = default;
    };
    struct inode_hash {
        std::size_t operator()(const inode_key& k) const {
            return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.inode) * 0x9E3779B97F4A7C15ULL ^
                                              static_cast<std::uint64_t>(k.device));
        }
    };
    struct watched_directory {
        inode_key inode;
        names_by_upper names;
    };

    std::mutex mutex_;
    pid_t owner_ = 0;
    int notices_ = -1;
    std::unordered_map<int, watched_directory> directories_;  // by watch
    std::unordered_map<inode_key, int, inode_hash> watches_;   // the watch of each directory read
};

// Never destroyed: files may still be looked up while the program ends.
name_index& the_names() {
    static name_index* const the_index = new name_index;
    return *the_index;
}

// Reads the directory for one lookup: the first match in byte order. Adds
// the entries read to *entries.
bool read_and_match(const std::string& dir, const std::string& name, std::string* found, long* entries) {
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return false;
    const std::string upper = ascii_upper(name);
    const auto same = [&](const char* entry) {
        std::size_t i = 0;
        for (; i < upper.size(); ++i)
            if (entry[i] == '\0' || ascii_upper(entry[i]) != upper[i]) return false;
        return entry[i] == '\0';
    };
    bool matched = false;
    while (dirent* e = readdir(d)) {
        ++*entries;
        if (!same(e->d_name)) continue;
        if (!matched || std::strcmp(e->d_name, found->c_str()) < 0) *found = e->d_name;
        matched = true;
    }
    closedir(d);
    return matched;
}

// A watch makes the program's end wait for the kernel to let it go (some
// milliseconds, more than reading a small directory many times over), so
// the index starts only once the directories read at each miss came to
// this many entries: a program that misses a few names pays no watch, one
// that misses many in a large directory still reads it only a few times.
constexpr long entries_before_index = 32768;

}  // namespace

bool find_case_blind(const std::string& dir, const std::string& name, std::string* found) {
    static std::atomic<long> entries_read{0};
    if (entries_read.load() >= entries_before_index) {
        bool matched = false;
        if (the_names().lookup(dir, name, found, &matched)) return matched;
    }
    long entries = 0;
    const bool matched = read_and_match(dir, name, found, &entries);
    entries_read += entries;
    return matched;
}

}  // namespace platform::detail
