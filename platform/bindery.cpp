// Read Property Value of the bindery, answered from the user database: the
// IDENTIFICATION property of a user object is the login's full name.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/bindery.h"
#include "platform/ascii.h"
#include "platform/dos_internal.h"
#include "platform/little_endian.h"

namespace platform {
namespace {

constexpr std::uint8_t read_property_value = 0x3D;
constexpr int object_type_user = 1;
// Reply: length word, value segment, more-segments flag, property flags.
constexpr std::size_t reply_needed = 2 + property_value_size + 2;

bool same_text_case_blind(const std::uint8_t* a, std::size_t n, const char* b) {
    return std::strlen(b) == n && starts_blind(std::string_view(reinterpret_cast<const char*>(a), n), b);
}

// The first comma field of the login's full-name field; false when the login
// is unknown. The bindery's names are case-blind, so a name in upper case
// finds its login in lower case too.
bool full_name_of(const std::string& login, std::string* full_name) {
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    std::string lower;
    for (char c : login) {
        lower += ascii_lower(c);
    }
    for (const std::string& name : {login, lower}) {
        passwd entry{};
        passwd* result = nullptr;
        int rc;
        while ((rc = getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &result)) ==
                   ERANGE &&
               buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
        }
        if (rc == 0 && result != nullptr) {
            std::string gecos = entry.pw_gecos != nullptr ? entry.pw_gecos : "";
            *full_name = gecos.substr(0, gecos.find(','));
            return true;
        }
    }
    return false;
}

}  // namespace

int bindery_request(const std::uint8_t* request, std::size_t request_size, std::uint8_t* reply,
                    std::size_t reply_size) {
    if (request == nullptr || reply == nullptr || request_size < 2 || reply_size < 2) {
        return bindery_bad_request;
    }
    std::size_t length = get_le16(request);
    if (length + 2 > request_size) {
        return bindery_bad_request;
    }
    // Everything below stays within the length the request gives.
    const std::uint8_t* p = request + 2;
    const std::size_t end = length;
    if (end < 4 || p[0] != read_property_value) {
        return bindery_bad_request;
    }
    int object_type = (p[1] << 8) | p[2];
    std::size_t name_length = p[3];
    if (4 + name_length + 2 > end) {
        return bindery_bad_request;
    }
    const std::uint8_t* name = p + 4;
    std::uint8_t segment = p[4 + name_length];
    std::size_t property_length = p[5 + name_length];
    if (6 + name_length + property_length > end) {
        return bindery_bad_request;
    }
    const std::uint8_t* property = p + 6 + name_length;

    std::size_t reply_room = get_le16(reply);
    if (reply_room + 2 > reply_size) {
        reply_room = reply_size - 2;
    }
    if (reply_room + 2 < reply_needed) {
        return bindery_bad_request;
    }
    if (object_type != object_type_user || name_length == 0 ||
        std::memchr(name, 0, name_length) != nullptr) {
        return bindery_no_such_object;
    }
    if (!same_text_case_blind(property, property_length, "IDENTIFICATION")) {
        return bindery_no_such_property;
    }
    if (segment != 1) {
        return bindery_no_such_segment;
    }
    std::string full_name;
    if (!full_name_of(std::string(reinterpret_cast<const char*>(name), name_length),
                      &full_name)) {
        return bindery_no_such_object;
    }
    std::memset(reply + 2, 0, property_value_size + 2);
    std::memcpy(reply + 2, full_name.data(), std::min(full_name.size(), property_value_size));
    reply[2 + property_value_size] = 0;      // no more segments
    reply[2 + property_value_size + 1] = 0;  // static item property
    return 0;
}

int bindery_request(const std::uint8_t* request, std::uint8_t* reply) {
    return bindery_request(request, bindery_buffer_size, reply, bindery_buffer_size);
}

}  // namespace platform
