// ASCII letter case, the only case DOS names and the programs' texts know:
// a to z become A to Z, every other byte (code page 437 letters included)
// stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr int ascii_upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
inline std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_upper(c);
    return out;
}

}  // namespace platform
