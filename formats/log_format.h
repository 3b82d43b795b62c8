// The activity log: a plain sequence of run blocks, each a 26-byte run header
// followed by tuples (a 16-bit id, a 16-bit data length, the data). This
// header holds the layout and the field decoders shared by every reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace formats {

constexpr std::size_t run_header_size = 26;
constexpr std::size_t tuple_head_size = 4;
constexpr std::size_t activity_record_size = 33;
constexpr std::size_t name_text_size = 68;  // unit, lesson and activity names
constexpr std::size_t program_name_size = 8;
constexpr std::size_t max_block_length = 32767;

// Tuple ids.
enum tuple_kind : std::uint16_t {
    TUPLE_ACTIVITY = 1,
    TUPLE_PROGRAM_TITLE = 22,
    TUPLE_ACTIVITY_NAME = 24,
    TUPLE_LESSON_NAME = 25,
    TUPLE_UNIT_NAME = 26,
    TUPLE_COMMENT = 32,
    TUPLE_ITEM_SCORE = 34,
};

constexpr std::uint16_t not_given_word = 0xFFFF;
constexpr std::uint8_t not_given_byte = 0xFF;

// A lettered identifier word: the letter in the low byte and a nonzero high
// byte, so that it shows as the letter.
constexpr std::uint16_t lettered(char letter) {
    return static_cast<std::uint16_t>(0x0100 | static_cast<unsigned char>(letter));
}

struct run_header {
    std::int16_t block_length;
    std::uint16_t header_reserved_a;
    std::uint16_t start_year;
    std::uint8_t start_day, start_month, start_minute, start_hour;
    std::uint16_t end_year;
    std::uint8_t end_day, end_month, end_minute, end_hour;
    char program_name[program_name_size];  // NUL after the name, none when all 8 are used
    std::uint8_t header_reserved_b[2];
};

run_header decode_run_header(const std::uint8_t* bytes);  // 26 bytes
void encode_run_header(const run_header& header, std::uint8_t* bytes);

// The program name of a header: up to its first NUL, at most 8 characters.
std::string program_name_of(const run_header& header);

// The data of a TUPLE_ACTIVITY.
struct activity_record {
    std::uint16_t unit_id;
    std::uint16_t lesson_id;
    std::uint8_t activity_code;
    std::uint8_t activity_qualifier;
    std::uint16_t items_presented;
    std::uint16_t correct_count;
    std::uint16_t wrong_count;
    std::uint16_t h_count;
    std::uint16_t minutes;
    std::uint8_t score;
    std::uint8_t mastery_level;
    std::uint8_t mastered;
};

// Decodes an activity record from `length` bytes of tuple data. A record
// shorter than 33 bytes is read only as far as it goes: every field it does
// not hold counts as not given (0xFF bytes), and `mastered` as not mastered.
activity_record decode_activity(const std::uint8_t* data, std::size_t length);
void encode_activity(const activity_record& record, std::uint8_t* bytes);  // 33 bytes

}  // namespace formats
