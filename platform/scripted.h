// Scripted mode (TOV_KEYS set): keys from the script, the screen into the
// TOV_SCREEN file, a virtual clock. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Parses a TOV_KEYS script into key values; Break becomes key_break_token.
constexpr std::uint32_t key_break_token = 0x10000;
bool parse_key_script(const std::string& script, std::vector<std::uint32_t>* keys,
                      std::string* bad_token);

}  // namespace platform
