#include "platform/dos_names.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool is_dos_name_byte(char c) {
    auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u != 0x7F && std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

bool is_dos_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || (dot != std::string_view::npos && ext.empty())) {
        return false;
    }
    return std::all_of(base.begin(), base.end(), is_dos_name_byte) &&
           std::all_of(ext.begin(), ext.end(), is_dos_name_byte);
}

}  // namespace platform
