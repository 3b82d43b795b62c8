/*
 * Checks and splits DOS path text without touching the disk. One part tests the strict 8.3 form
 * byte by byte; the other refuses names the file services may not create, with a DOS error code.
 * last_component cuts a path down to the single component dos_name_error expects, and
 * directory_part gives the directory before it.
 */
#include "platform/dos_names.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ascii.h"
#include "platform/dos_errors.h"

namespace platform {

bool is_dos_name_byte(char c) {
    auto u = static_cast<unsigned char>(c);
    // The test is on the unsigned value, so bytes from 0x80 up pass. The lower bound also keeps
    // NUL away from strchr, which would match its terminator.
    return u > 0x20 && u != 0x7F && std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

bool is_dos_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    // "A.B.C" gives the extension "B.C", which has a legal length but fails below on its dot.
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || (dot != std::string_view::npos && ext.empty())) {
        return false;
    }
    return std::all_of(base.begin(), base.end(), is_dos_name_byte) &&
           std::all_of(ext.begin(), ext.end(), is_dos_name_byte);
}

namespace {

constexpr std::string_view refused_characters = "\"*+,;<=>?[]|";

bool is_device(std::string_view base) {
    const std::string upper = ascii_upper(base);
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (upper == device) return true;
    // The size test makes upper[3] readable and leaves COM10 an ordinary name.
    return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
           upper[3] >= '1' && upper[3] <= '9';
}

}  // namespace

std::string_view last_component(std::string_view path) {
    const std::size_t end = path.find_last_of("\\/:");
    return end == std::string_view::npos ? path : path.substr(end + 1);
}

std::string directory_part(std::string_view path) {
    const std::size_t end = path.find_last_of("\\/:");
    if (end == std::string_view::npos) return ".";
    // A separator right after the drive (or the path's root) stays.
    const bool root = end == 0 || path[end] == ':' || path[end - 1] == ':';
    return std::string(path.substr(0, root ? end + 1 : end));
}

int dos_name_error(std::string_view name) {
    if (name.empty()) return dos_path_not_found;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || refused_characters.find(c) != std::string_view::npos)
            return dos_path_not_found;
    if (name == "." || name == "..") return dos_access_denied;
    // DOS takes a device name with any extension for the device.
    if (is_device(name.substr(0, name.find('.')))) return dos_access_denied;
    return dos_ok;
}

}  // namespace platform
