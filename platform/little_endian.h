// Little-endian 16-bit words in byte buffers: the number layout of every
// binary record the programs read and write, and of the bindery's length
// words.
#pragma once

#include <cstdint>

namespace platform {

inline std::uint16_t get_le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline void put_le16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace platform
