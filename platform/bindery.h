// The file server's bindery, stood in for by the system's user database.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Size of the request and reply buffers the network shell works with.
constexpr std::size_t bindery_buffer_size = 256;
// Bytes of one segment of a property value.
constexpr std::size_t property_value_size = 128;

// Completion codes other than 0 (success).
enum bindery_completion : int {
    bindery_no_such_segment = 0xEC,
    bindery_no_such_property = 0xFB,
    bindery_no_such_object = 0xFC,
    bindery_bad_request = 0xFF,
};

// Read Property Value (NetWare E3h/3Dh). Takes the request and fills the reply
// buffer as the network shell does: for object type 1 (user) and property
// "IDENTIFICATION", segment 1, the value is the full-name field (up to its
// first comma) of that login in the user database, padded with NULs to 128
// bytes, followed by the more-segments flag and the property flags (both 0).
// Returns the completion code: 0 on success, non-zero for an unknown object,
// property or segment, or a request whose lengths do not fit its buffer (or
// a reply whose length word leaves no room for the value). Nothing is read
// past request_size bytes or past the length the request gives, nothing
// written past reply_size, and the reply is left as it was on failure.
int bindery_request(const std::uint8_t* request, std::size_t request_size, std::uint8_t* reply,
                    std::size_t reply_size);
// The same with buffers of bindery_buffer_size bytes.
int bindery_request(const std::uint8_t* request, std::uint8_t* reply);

}  // namespace platform
