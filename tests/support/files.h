// Whole files for tests: written and read as bytes, never translated.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace tovtest {

// Replaces whatever the file held before. The stream reports a failed open or write only in its
// own state, so nothing is thrown and the caller gets no sign of it.
inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that is missing or can't be opened reads as "", the same as an empty one. run_program
// counts on this when stdout_path sends the output elsewhere.
inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The iterator pair picks the range constructor, and a byte such as 0xFF arrives as 255.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under a directory with its bytes, by path from the directory.
inline std::map<std::string, std::string> read_tree(const std::filesystem::path& dir) {
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        // Directories get no entry, so an empty one leaves no trace; b/c.txt under dir has the key
        // "b/c.txt".
        if (e.is_regular_file()) all[std::filesystem::relative(e.path(), dir).generic_string()] = read_text(e.path());
    }
    return all;
}

// The names of a directory's entries, sorted.
inline std::vector<std::string> directory_entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no specified order; sorting by bytes puts "B" before "a".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tovtest
