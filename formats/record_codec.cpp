/*
 * Wraps a body in a checked frame and opens it again. open_frame leaves the length zero, the
 * caller appends the body, and close_frame patches the length before it adds the check value,
 * which covers both. frame_body hands out a usable reader only after magic, length and check value
 * match.
 */
#include "formats/record_codec.h"

#include <cstring>

#include "formats/commit_record.h"

namespace formats {
namespace codec {

std::vector<std::uint8_t> open_frame(const char (&magic)[8]) {
    std::vector<std::uint8_t> out(magic, magic + 8);
    out.resize(body_at);  // the length, filled in by close_frame
    return out;
}

void close_frame(std::vector<std::uint8_t>* out) {
    // Counts the check value still to come: an empty body gives 12 + 8 = 20.
    const std::uint64_t total = out->size() + check_size;
    for (int i = 0; i < 4; ++i) (*out)[length_at + i] = static_cast<std::uint8_t>(total >> (8 * i));
    writer{*out}.number(check_value(out->data(), out->size()), 8);
}

void write_blocks(writer& w, const std::vector<kept_block>& blocks) {
    w.number(blocks.size(), 4);
    for (const kept_block& b : blocks) {
        w.number(b.offset, 4);
        w.number(b.length, 4);
    }
}

std::vector<kept_block> read_blocks(reader& r, std::uint32_t read_length) {
    std::vector<kept_block> blocks;
    const std::uint64_t count = r.number(4);
    for (std::uint64_t k = 0; r.ok && k < count; ++k) {
        kept_block b;
        b.offset = static_cast<std::uint32_t>(r.number(4));
        b.length = static_cast<std::uint32_t>(r.number(4));
        // Subtracting the tested offset avoids the 32-bit wrap of offset + length. A failing block
        // is still pushed, so callers must look at r.ok.
        r.ok = r.ok && b.offset <= read_length && b.length <= read_length - b.offset;
        blocks.push_back(b);
    }
    return blocks;
}

reader frame_body(const std::uint8_t* data, std::size_t size, const char (&magic)[8]) {
    reader none{data, 0, 0, false};
    if (size < body_at + check_size || std::memcmp(data, magic, 8) != 0) return none;
    reader head{data, size, length_at};
    if (head.number(4) != size) return none;
    reader check{data, size, size - check_size};
    if (check.number(8) != check_value(data, size - check_size)) return none;
    return reader{data, size - check_size, body_at};
}

}  // namespace codec

}  // namespace formats
