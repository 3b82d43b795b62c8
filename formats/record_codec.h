// The little-endian numbers, length-prefixed texts and check value shared
// by the summarizer's own files (the commit record and the fold ledger):
// a writer that appends to a byte vector and a reader that never reads past
// the bytes it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/commit_record.h"

namespace formats::codec {

struct writer {
    std::vector<std::uint8_t>& out;
    void number(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void text(const std::string& s) {
        number(s.size(), 2);
        out.insert(out.end(), s.begin(), s.end());
    }
};

// Once a read runs past the end, `ok` is false and every later read gives 0
// or an empty text.
struct reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool ok = true;
    std::uint64_t number(int bytes) {
        if (!ok || size - at < static_cast<std::size_t>(bytes)) {
            ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(data[at + i]) << (8 * i);
        at += static_cast<std::size_t>(bytes);
        return value;
    }
    std::string text() {
        const std::size_t length = number(2);
        if (!ok || size - at < length) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return s;
    }
};

// A name that stays inside its directory.
inline bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Run blocks of a log as a 32-bit count and each block's 32-bit offset and
// length; a block read back must lie inside the log's first `read_length`
// bytes, or the reader is no longer ok.
void write_blocks(writer& w, const std::vector<kept_block>& blocks);
std::vector<kept_block> read_blocks(reader& r, std::uint32_t read_length);

// The frame of such a file: 8 magic bytes, the 32-bit length of the whole
// file, the body, and a 64-bit check_value of everything before it.
constexpr std::size_t length_at = 8;
constexpr std::size_t body_at = 12;
constexpr std::size_t check_size = 8;

// Starts a file with its magic and room for its length.
std::vector<std::uint8_t> open_frame(const char (&magic)[8]);
// Fills in the length and appends the check value.
void close_frame(std::vector<std::uint8_t>* out);
// A reader of the body when the bytes are one whole frame with this magic
// that passes its check; `ok` false otherwise.
reader frame_body(const std::uint8_t* data, std::size_t size, const char (&magic)[8]);

}  // namespace formats::codec
