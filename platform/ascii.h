// ASCII letter case, the only case DOS names and the programs' texts know:
// a to z become A to Z, every other byte (code page 437 letters included)
// stays as it is.
#pragma once

namespace platform {

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr int ascii_upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace platform
