/*
 * Translates run headers and activity records between their bytes in the log and the structs the
 * program uses. Each field is read or written at a fixed offset, with words in little-endian
 * order, so the layout in memory does not matter. The functions keep no state, and apart from
 * decode_activity they trust the caller to supply a buffer of full size.
 */
#include "formats/log_format.h"

#include <cstring>

#include "platform/little_endian.h"

namespace formats {

run_header decode_run_header(const std::uint8_t* b) {
    run_header h{};
    h.block_length = static_cast<std::int16_t>(platform::get_le16(b));
    h.header_reserved_a = platform::get_le16(b + 2);
    h.start_year = platform::get_le16(b + 4);
    h.start_day = b[6];
    h.start_month = b[7];
    h.start_minute = b[8];
    h.start_hour = b[9];
    h.end_year = platform::get_le16(b + 10);
    h.end_day = b[12];
    h.end_month = b[13];
    h.end_minute = b[14];
    h.end_hour = b[15];
    // All 8 bytes are copied as they are, so a full-length name has no NUL; program_name_of stops
    // at 8 for that reason.
    std::memcpy(h.program_name, b + 16, program_name_size);
    h.header_reserved_b[0] = b[24];
    h.header_reserved_b[1] = b[25];
    return h;
}

// All 26 bytes are written, the reserved ones included, so a decoded header encodes back to the
// same bytes.
void encode_run_header(const run_header& h, std::uint8_t* b) {
    platform::put_le16(b, static_cast<std::uint16_t>(h.block_length));
    platform::put_le16(b + 2, h.header_reserved_a);
    platform::put_le16(b + 4, h.start_year);
    b[6] = h.start_day;
    b[7] = h.start_month;
    b[8] = h.start_minute;
    b[9] = h.start_hour;
    platform::put_le16(b + 10, h.end_year);
    b[12] = h.end_day;
    b[13] = h.end_month;
    b[14] = h.end_minute;
    b[15] = h.end_hour;
    std::memcpy(b + 16, h.program_name, program_name_size);
    b[24] = h.header_reserved_b[0];
    b[25] = h.header_reserved_b[1];
}

std::string program_name_of(const run_header& h) {
    std::size_t n = 0;
    while (n < program_name_size && h.program_name[n] != '\0') ++n;
    return std::string(h.program_name, n);
}

activity_record decode_activity(const std::uint8_t* data, std::size_t length) {
    std::uint8_t b[activity_record_size];
    if (length >= sizeof b) {
        std::memcpy(b, data, sizeof b);  // the common case, a copy of known size
    } else {
        std::memset(b, not_given_byte, sizeof b);
        // Byte 32 is beyond any record that gets here; left at 0xFF, it would make `mastered`
        // nonzero.
        b[32] = 0;
        std::memcpy(b, data, length);
    }
    activity_record r{};
    r.unit_id = platform::get_le16(b);
    r.lesson_id = platform::get_le16(b + 2);
    r.activity_code = b[4];
    r.activity_qualifier = b[5];
    r.items_presented = platform::get_le16(b + 14);
    r.correct_count = platform::get_le16(b + 16);
    r.wrong_count = platform::get_le16(b + 18);
    r.h_count = platform::get_le16(b + 20);
    r.minutes = platform::get_le16(b + 28);
    r.score = b[30];
    r.mastery_level = b[31];
    r.mastered = b[32];
    return r;
}

void encode_activity(const activity_record& r, std::uint8_t* b) {
    // Bytes 6 to 13 and 22 to 27 have no field in the struct, so they are written as zero and do
    // not survive decoding and encoding.
    std::memset(b, 0, activity_record_size);
    platform::put_le16(b, r.unit_id);
    platform::put_le16(b + 2, r.lesson_id);
    b[4] = r.activity_code;
    b[5] = r.activity_qualifier;
    platform::put_le16(b + 14, r.items_presented);
    platform::put_le16(b + 16, r.correct_count);
    platform::put_le16(b + 18, r.wrong_count);
    platform::put_le16(b + 20, r.h_count);
    platform::put_le16(b + 28, r.minutes);
    b[30] = r.score;
    b[31] = r.mastery_level;
    b[32] = r.mastered;
}

}  // namespace formats
