/*
 * Compares the encoder's output with byte arrays written by hand, so that a moved field or a
 * swapped byte order shows at once. The tests cover a whole block, a lone activity tuple, and two
 * blocks in a row whose lengths must stay separate.
 */
#include "tools/log_builder.h"

#include <gtest/gtest.h>

namespace {

using bytes = std::vector<std::uint8_t>;

TEST(LogBuilder, WritesTheRunHeaderAndTuplesByteForByte) {
    demo::log_builder b;
    demo::run_header_fields h;
    // Given as year, month, day, hour, minute, while the bytes below have day before month and
    // minute before hour.
    h.start = {1987, 11, 30, 23, 45};
    h.end = {1987, 12, 1, 0, 15};
    h.program_name = "FRACFUN";
    h.reserved_a = 0x0102;
    h.reserved_b = 0xBEEF;
    b.begin_block(h);
    b.text_tuple(demo::tuple_program_title, "Ab");
    b.end_block();

    // The length 32 is 26 header bytes, 4 for the tuple head and 2 for the text; 0xC3, 0x07 is
    // 1987 with its low byte first.
    const bytes expected = {
        32,   0,    0x02, 0x01,              // block_length, reserved a
        0xC3, 0x07, 30,   11,   45, 23,      // 1987, day, month, minute, hour
        0xC3, 0x07, 1,    12,   15, 0,       // end
        'F',  'R',  'A',  'C',  'F', 'U', 'N', 0,
        0xEF, 0xBE,                          // reserved b
        22,   0,    2,    0,    'A', 'b',    // title tuple
    };
    EXPECT_EQ(b.bytes, expected);
}

TEST(LogBuilder, ActivityRecordPutsEveryFieldAtItsOffset) {
    demo::log_builder b;
    demo::activity_fields a;
    a.unit_id = 0x0102;
    // Becomes 0x0143, stored as 'C' and then 0x01.
    a.lesson_id = demo::lettered('C');
    a.activity_code = 'B';
    a.activity_qualifier = 1;
    a.items_presented = 300;
    a.correct_count = 7;
    a.wrong_count = 8;
    a.h_count = 9;
    a.minutes = 0x1234;
    a.score = 99;
    a.mastery_level = 80;
    a.mastered = 1;
    // No block is open, so the vector holds just this tuple: 4 head bytes and the record.
    b.activity(a);
    ASSERT_EQ(b.bytes.size(), 4u + 33u);
    const bytes d(b.bytes.begin() + 4, b.bytes.end());
    EXPECT_EQ(b.bytes[0], 1);
    EXPECT_EQ(b.bytes[2], 33);
    const bytes expected = {0x02, 0x01, 'C', 0x01, 'B', 1, 0, 0, 0, 0, 0, 0, 0, 0,
                            0x2C, 0x01, 7,   0,    8,   0, 9, 0, 0, 0, 0, 0, 0, 0,
                            0x34, 0x12, 99,  80,   1};
    EXPECT_EQ(d, expected);
}

TEST(LogBuilder, EachBlockLengthCountsItsOwnHeaderAndTuples) {
    demo::log_builder b;
    b.begin_block({});
    b.item_score(200);
    b.begin_block({});  // closes the first
    b.end_block();
    ASSERT_EQ(b.bytes.size(), 26u + 5u + 26u);
    EXPECT_EQ(b.bytes[0], 31);
    // The first block takes 31 bytes, so the second one's length word starts at index 31.
    EXPECT_EQ(b.bytes[31], 26);
    EXPECT_EQ(b.bytes[26 + 4], 200);
}

}  // namespace
