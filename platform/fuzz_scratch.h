// For fuzz targets that hand their input to the programs' own file readers:
// a scratch directory of the process's own, removed at exit, and a file
// written there with exactly the input's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace platform::fuzz {

// The directory, made at the first call; a fresh name for every process, so
// that targets running side by side never share files.
inline const std::filesystem::path& scratch_dir() {
    static const std::filesystem::path dir = [] {
        std::random_device random;
        std::filesystem::path d = std::filesystem::temp_directory_path() /
                                  ("tov-fuzz-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch_dir(), ec);
        });
        return d;
    }();
    return dir;
}

inline void write_file(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace platform::fuzz
