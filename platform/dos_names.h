// File names as DOS takes them: which names its file services refuse, and
// the ASCII upper case in which DOS keeps names.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// 0 when DOS would create or open a file of this name (one path component,
// without directory), otherwise the error code DOS gives: 3 (path not found)
// for an empty name or one holding a control character or one of
// "*+,;<=>?[]| ; 5 (access denied) for "." and ".." and for the device
// names CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9, with or without an
// extension, in any letter case. Long names are allowed.
int dos_name_error(std::string_view name);

// The last component of a DOS path: what follows its last "\", "/" or ":".
std::string_view last_component(std::string_view path);

// ASCII upper case; every other byte unchanged.
inline char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
std::string ascii_upper(std::string_view text);

}  // namespace platform
