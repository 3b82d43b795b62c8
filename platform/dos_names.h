// The DOS file-name test: a name of 1 to 8 bytes, then optionally "." and an
// extension of 1 to 3 bytes, none of them a control character, a blank or
// one of "*+,./:;<=>?[\]|.
#pragma once

#include <string_view>

namespace platform {

bool is_dos_name_byte(char c);
bool is_dos_name(std::string_view name);

}  // namespace platform
