// The least a once-only fold of logs into summaries must do on the disk,
// with plain POSIX calls: read every log with one read each, write each
// summary into a new file beside it (one write, flushed) and rename it over
// the summary, flush the summary directory once, delete every log and flush
// the log directory once.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/timing.h"

namespace bench {

struct floor_file {
    std::string path;
    std::vector<std::uint8_t> bytes;  // for a summary: what is written
};

inline void check_call(bool ok, const char* what, const std::string& path) {
    if (!ok) std::fprintf(stderr, "floor: %s %s failed\n", what, path.c_str());
}

inline void flush_directory(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    check_call(fd >= 0 && fsync(fd) == 0, "fsync", dir);
    if (fd >= 0) close(fd);
}

// Seconds the floor takes for `logs` (paths in `log_dir`, each read into a
// buffer of `largest` bytes) and `summaries` (in `summary_dir`).
inline double time_floor(const std::string& log_dir, const std::vector<std::string>& logs, std::size_t largest,
                         const std::string& summary_dir, const std::vector<floor_file>& summaries) {
    std::vector<std::uint8_t> buffer(largest + 1);
    const double start = now_seconds();
    for (const std::string& path : logs) {
        const int fd = open(path.c_str(), O_RDONLY);
        check_call(fd >= 0 && read(fd, buffer.data(), buffer.size()) >= 0, "read", path);
        if (fd >= 0) close(fd);
    }
    for (const floor_file& s : summaries) {
        const std::string beside = s.path + ".new";
        const int fd = open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        check_call(fd >= 0 && write(fd, s.bytes.data(), s.bytes.size()) == static_cast<ssize_t>(s.bytes.size()) &&
                       fsync(fd) == 0,
                   "write", beside);
        if (fd >= 0) close(fd);
        check_call(rename(beside.c_str(), s.path.c_str()) == 0, "rename", s.path);
    }
    flush_directory(summary_dir);
    for (const std::string& path : logs) check_call(unlink(path.c_str()) == 0, "unlink", path);
    flush_directory(log_dir);
    return now_seconds() - start;
}

// The name of the file system holding `path`; "tmpfs" and "ramfs" are
// memory ones, where a flush costs nothing.
inline std::string file_system_of(const std::string& path) {
    struct statfs s {};
    if (statfs(path.c_str(), &s) != 0) return "unknown";
    switch (static_cast<unsigned long>(s.f_type)) {
        case 0xEF53: return "ext2/3/4";
        case 0x58465342: return "xfs";
        case 0x9123683E: return "btrfs";
        case 0x01021994: return "tmpfs";
        case 0x858458F6: return "ramfs";
        case 0x794C7630: return "overlayfs";
        case 0x6969: return "nfs";
        case 0xF2F52010: return "f2fs";
        default: {
            char hex[32];
            std::snprintf(hex, sizeof hex, "type 0x%lX", static_cast<unsigned long>(s.f_type));
            return hex;
        }
    }
}

inline bool in_memory_file_system(const std::string& path) {
    const std::string name = file_system_of(path);
    return name == "tmpfs" || name == "ramfs";
}

}  // namespace bench
