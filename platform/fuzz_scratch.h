// For fuzz targets that hand their input to the programs' own file readers:
// a scratch directory of the process's own, removed at exit, and a file
// written there with exactly the input's bytes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace platform::fuzz {

// The input's lines (split at line feeds), at most `max_lines`, each cut to
// `max_length` characters.
inline std::vector<std::string> input_lines(const std::uint8_t* data, std::size_t size, std::size_t max_lines,
                                            std::size_t max_length) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size && lines.size() < max_lines; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else if (lines.back().size() < max_length) {
            lines.back() += static_cast<char>(data[i]);
        }
    }
    return lines;
}

// Where the scratch directories go: a memory file system when there is one
// ($XDG_RUNTIME_DIR, then /dev/shm), so that the many small files and
// flushes of every input never reach a disk; else the temporary directory.
inline std::filesystem::path scratch_base() {
    for (const char* dir : {static_cast<const char*>(std::getenv("XDG_RUNTIME_DIR")), "/dev/shm"}) {
        struct stat st;
        if (dir != nullptr && *dir != '\0' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) &&
            access(dir, W_OK | X_OK) == 0) {
            return dir;
        }
    }
    return std::filesystem::temp_directory_path();
}

// The directory, made at the first call; a fresh name for every process, so
// that targets running side by side never share files. It is removed at
// exit, by a handler registered once the path exists, so that it runs
// before the path is destroyed; a run that libFuzzer ends on a finding or
// an interrupt leaves it, with the files of the last input.
inline const std::filesystem::path& scratch_dir() {
    static const std::filesystem::path dir = [] {
        std::random_device random;
        std::filesystem::path d =
            scratch_base() / ("tov-fuzz-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(d);
        return d;
    }();
    [[maybe_unused]] static const int removal = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(scratch_dir(), ec);
    });
    return dir;
}

// Semaphores of the process's own, in its scratch directory: the lock files
// of a run never mix with another's and go with the directory.
inline void use_own_semaphores() {
    const std::filesystem::path dir = scratch_dir() / "semaphores";
    std::filesystem::create_directories(dir);
    setenv("TOV_SEMAPHORES", dir.c_str(), 1);
}

// False when the file could not be written (a name the system refuses).
inline bool write_file(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return !out.fail();
}

}  // namespace platform::fuzz
