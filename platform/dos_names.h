// File names as DOS takes them. The DOS file-name test: a name of 1 to 8
// bytes, then optionally "." and an extension of 1 to 3 bytes, none of them a
// control character, a blank or one of "*+,./:;<=>?[\]|. And the names the
// file services refuse to create or open, with the code DOS gives.
#pragma once

#include <string>
#include <string_view>

namespace platform {

bool is_dos_name_byte(char c);
bool is_dos_name(std::string_view name);

// 0 when DOS would create or open a file of this name (one path component,
// without directory), otherwise the error code DOS gives: 3 (path not found)
// for an empty name or one holding a control character or one of
// "*+,;<=>?[]| ; 5 (access denied) for "." and ".." and for the device
// names CON, PRN, AUX, NUL, COM1-COM9 and LPT1-LPT9, with or without an
// extension, in any letter case. Long names are allowed (DOS cut them; on
// Linux they stay as written).
int dos_name_error(std::string_view name);

// The last component of a DOS path: what follows its last "\", "/" or ":".
std::string_view last_component(std::string_view path);
// The directory that holds the last component, as a path to flush or search:
// "T:\A\B.C" gives "T:\A", "T:\B.C" gives "T:\", "T:B.C" gives "T:" and a
// bare name gives ".".
std::string directory_part(std::string_view path);

}  // namespace platform
