// Encoder of activity log run blocks: a 26-byte run header followed by
// tuples, numbers little-endian, written byte by byte. The builder patches
// each block's length when the block is closed, so callers only describe the
// content. Nothing here checks that the content makes sense: fixtures for
// damaged logs are built with the same calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// Tuple ids of the log format.
enum tuple_kind : std::uint16_t {
    tuple_activity = 1,
    tuple_program_title = 22,
    tuple_activity_name = 24,
    tuple_lesson_name = 25,
    tuple_unit_name = 26,
    tuple_comment = 32,
    tuple_item_score = 34,
};

inline constexpr std::size_t run_header_size = 26;
inline constexpr std::size_t tuple_head_size = 4;
inline constexpr std::size_t activity_record_size = 33;
inline constexpr std::size_t max_block_length = 32767;

inline constexpr std::uint16_t not_given = 0xFFFF;
inline constexpr std::uint8_t not_given_byte = 0xFF;

// A point in time as the DOS date and time services give it.
struct log_stamp {
    int year = 1988;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};

struct run_header_fields {
    log_stamp start;
    log_stamp end;
    std::string program_name;  // at most 8 characters are written
    std::uint16_t reserved_a = 0;
    std::uint16_t reserved_b = 0;
};

struct activity_fields {
    std::uint16_t unit_id = not_given;
    std::uint16_t lesson_id = not_given;
    std::uint8_t activity_code = not_given_byte;
    std::uint8_t activity_qualifier = not_given_byte;
    std::uint16_t items_presented = not_given;
    std::uint16_t correct_count = not_given;
    std::uint16_t wrong_count = not_given;
    std::uint16_t h_count = not_given;
    std::uint16_t minutes = not_given;
    std::uint8_t score = not_given_byte;
    std::uint8_t mastery_level = not_given_byte;
    std::uint8_t mastered = 0;
};

// A lettered identifier word: the letter in the low byte, a nonzero high
// byte, so that it shows as the letter.
constexpr std::uint16_t lettered(char letter) {
    return static_cast<std::uint16_t>(0x0100 | static_cast<unsigned char>(letter));
}

struct log_builder {
    std::vector<std::uint8_t> bytes;
    std::size_t block_start = 0;
    bool block_open = false;

    // Starts a run block; closes the open one first.
    void begin_block(const run_header_fields& header);
    // Appends a tuple with the given data to the open block.
    void tuple(std::uint16_t id, const std::uint8_t* data, std::size_t length);
    void text_tuple(std::uint16_t id, std::string_view text);
    // A tuple whose length word says `claimed` while `data` bytes follow.
    void raw_tuple(std::uint16_t id, std::uint16_t claimed, std::string_view data);
    void activity(const activity_fields& record);
    void item_score(std::uint8_t score);
    // Writes the block's length into its header. Lengths above 32767 are
    // written as they are (the field then reads as negative).
    void end_block();
    // Bytes the open block holds so far.
    std::size_t block_size() const;
};

// Little-endian helpers shared by the encoders of this folder.
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t value);
void set_u16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value);

}  // namespace demo
