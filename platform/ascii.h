// ASCII letter case, the only case DOS names and the programs' texts know:
// a to z become A to Z, every other byte (code page 437 letters included)
// stays as it is. The one home of the case-blind comparison and search
// every program orders and finds its texts with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr int ascii_upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_upper(c);
    return out;
}

// <0, 0, >0 as strncmp over the first `limit` characters, letter case
// ignored; a text ends at its end or at a 0 byte.
constexpr int compare_blind(std::string_view a, std::string_view b, std::size_t limit) {
    for (std::size_t i = 0; i < limit; ++i) {
        const int ca = i < a.size() ? static_cast<unsigned char>(ascii_upper(a[i])) : 0;
        const int cb = i < b.size() ? static_cast<unsigned char>(ascii_upper(b[i])) : 0;
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}

// Whether a and b are equal, letter case ignored.
constexpr bool same_blind(std::string_view a, std::string_view b) {
    return a.size() == b.size() && compare_blind(a, b, a.size()) == 0;
}

// Whether a comes before b, byte by byte with A to Z as a to z (so that
// "_" comes after the letters; the order of the roster and the student
// lists).
constexpr bool before_blind(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(ascii_lower(a[i]));
        const auto y = static_cast<unsigned char>(ascii_lower(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// Whether `text` starts with `prefix`, letter case ignored (0 bytes
// compared as any other).
constexpr bool starts_blind(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (ascii_upper(text[i]) != ascii_upper(prefix[i])) return false;
    return true;
}

// Where `needle` first stands in `text` from `from` on, letter case
// ignored; npos for an empty needle or none there.
constexpr std::size_t find_blind(std::string_view text, std::size_t from, std::string_view needle) {
    if (needle.empty() || from > text.size()) return std::string_view::npos;
    for (std::size_t at = from; at + needle.size() <= text.size(); ++at)
        if (starts_blind(text.substr(at), needle)) return at;
    return std::string_view::npos;
}

}  // namespace platform
