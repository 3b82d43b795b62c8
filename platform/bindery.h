// The file server's bindery, stood in for by the system's user database.
#pragma once

#include <cstdint>

namespace platform {

// Read Property Value (NetWare E3h/3Dh). Takes the request and fills the reply
// buffer as the network shell does: for object type 1 (user) and property
// "IDENTIFICATION", the value is the full-name field of that login in the
// user database, padded with NULs to 128 bytes. Returns the completion code:
// 0 on success, non-zero for an unknown object or property.
int bindery_request(const std::uint8_t* request, std::uint8_t* reply);

}  // namespace platform
