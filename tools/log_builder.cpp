/*
 * Appends run blocks to one growing byte vector. begin_block leaves a zero length word and
 * remembers where it stands, the tuple calls append behind it, and end_block writes the distance
 * back into that word. A following begin_block closes the block before it, but the last one needs
 * its own end_block. The tuple calls do not look at block_open, so they can also produce a tuple
 * outside a block.
 */
#include "tools/log_builder.h"

namespace demo {

// Low byte first: 300, which is 0x012C, goes out as 2C 01.
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Overwrites two bytes that must already exist; the vector does not grow.
void set_u16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

namespace {

std::uint8_t byte_of(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

// Year word, then day, month (the DOS date), then minute, hour (the DOS time).
void put_stamp(std::vector<std::uint8_t>& out, const log_stamp& stamp) {
    put_u16(out, static_cast<std::uint16_t>(stamp.year));
    out.push_back(byte_of(stamp.day));
    out.push_back(byte_of(stamp.month));
    out.push_back(byte_of(stamp.minute));
    out.push_back(byte_of(stamp.hour));
}

}  // namespace

void log_builder::begin_block(const run_header_fields& header) {
    if (block_open) {
        end_block();
    }
    // Taken before the header is appended, so the block's length includes the header.
    block_start = bytes.size();
    block_open = true;
    put_u16(bytes, 0);
    put_u16(bytes, header.reserved_a);
    put_stamp(bytes, header.start);
    put_stamp(bytes, header.end);
    // The name field is 8 bytes wide: a shorter name is filled up with zeros, a longer one is cut,
    // and one of exactly 8 has no terminator.
    for (std::size_t i = 0; i < 8; ++i) {
        bytes.push_back(i < header.program_name.size()
                            ? static_cast<std::uint8_t>(header.program_name[i])
                            : 0);
    }
    put_u16(bytes, header.reserved_b);
}

void log_builder::tuple(std::uint16_t id, const std::uint8_t* data, std::size_t length) {
    put_u16(bytes, id);
    put_u16(bytes, static_cast<std::uint16_t>(length));
    bytes.insert(bytes.end(), data, data + length);
}

void log_builder::text_tuple(std::uint16_t id, std::string_view text) {
    tuple(id, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void log_builder::raw_tuple(std::uint16_t id, std::uint16_t claimed, std::string_view data) {
    put_u16(bytes, id);
    put_u16(bytes, claimed);
    bytes.insert(bytes.end(), data.begin(), data.end());
}

// The fields and the zero runs add up to activity_record_size: 6 + 8 + 8 + 6 + 2 + 3 = 33. The
// order of the calls is the layout, so moving one shifts the fields after it.
void log_builder::activity(const activity_fields& r) {
    std::vector<std::uint8_t> d;
    d.reserve(activity_record_size);
    put_u16(d, r.unit_id);
    put_u16(d, r.lesson_id);
    d.push_back(r.activity_code);
    d.push_back(r.activity_qualifier);
    d.insert(d.end(), 8, 0);
    put_u16(d, r.items_presented);
    put_u16(d, r.correct_count);
    put_u16(d, r.wrong_count);
    put_u16(d, r.h_count);
    // Fills offsets 22 to 27, which puts the minutes at 28.
    d.insert(d.end(), 6, 0);
    put_u16(d, r.minutes);
    d.push_back(r.score);
    d.push_back(r.mastery_level);
    d.push_back(r.mastered);
    tuple(tuple_activity, d.data(), d.size());
}

void log_builder::item_score(std::uint8_t score) { tuple(tuple_item_score, &score, 1); }

void log_builder::end_block() {
    if (!block_open) {
        return;
    }
    // A header of 26 bytes and one item score of 4 + 1 bytes give 31.
    set_u16(bytes, block_start, static_cast<std::uint16_t>(bytes.size() - block_start));
    block_open = false;
}

std::size_t log_builder::block_size() const {
    return block_open ? bytes.size() - block_start : 0;
}

}  // namespace demo
