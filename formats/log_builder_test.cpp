/*
 * Checks the builder against bytes written out by hand, so that an error shared by the encoders
 * and decoders can't hide itself. The tests cover header and tuple layout, the activity record,
 * the cutting of long program names, and block lengths, including one too large for its signed
 * field.
 */
#include "formats/log_builder.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

using bytes = std::vector<std::uint8_t>;

TEST(LogBuilder, WritesTheRunHeaderAndTuplesByteForByte) {
    log_block_builder b;
    run_header& h = b.header;
    h.start_year = 1987;
    h.start_month = 11;
    h.start_day = 30;
    h.start_hour = 23;
    h.start_minute = 45;
    h.end_year = 1987;
    h.end_month = 12;
    h.end_day = 1;
    h.end_hour = 0;
    h.end_minute = 15;
    b.program("FRACFUN");
    // Two different bytes show the byte order: 0x0102 must come out as 02 01.
    h.header_reserved_a = 0x0102;
    h.header_reserved_b[0] = 0xEF;
    h.header_reserved_b[1] = 0xBE;
    b.text(TUPLE_PROGRAM_TITLE, "Ab");
    bytes log;
    b.append_to(&log);

    // The first field is 32: 26 bytes of header, 4 of tuple head and 2 of text. The year 1987 is
    // 0x07C3, stored as C3 07.
    const bytes expected = {
        32,   0,    0x02, 0x01,              // block_length, reserved a
        0xC3, 0x07, 30,   11,   45, 23,      // 1987, day, month, minute, hour
        0xC3, 0x07, 1,    12,   15, 0,       // end
        'F',  'R',  'A',  'C',  'F', 'U', 'N', 0,
        0xEF, 0xBE,                          // reserved b
        22,   0,    2,    0,    'A', 'b',    // title tuple
    };
    EXPECT_EQ(log, expected);
}

TEST(LogBuilder, ConvenienceHeaderSaysItsDate) {
    log_block_builder b("READ", 9, 5, 10, 30);
    EXPECT_EQ(b.header.start_year, 1990);
    EXPECT_EQ(b.header.start_month, 3);
    EXPECT_EQ(b.header.start_day, 1);
    EXPECT_EQ(b.header.end_hour, 10);
    EXPECT_EQ(program_name_of(b.header), "READ");
    // Ten letters in a field of eight: the last two are dropped and no NUL follows.
    b.program("LONGERNAME");
    EXPECT_EQ(program_name_of(b.header), "LONGERNA");
}

TEST(LogBuilder, ActivityRecordPutsEveryFieldAtItsOffset) {
    activity_record a{};
    a.unit_id = 0x0102;
    a.lesson_id = lettered('C');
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
    log_block_builder b;
    b.activity(a);
    // A tuple head of 4 bytes, then the 33 bytes of the record.
    ASSERT_EQ(b.tuples.size(), 4u + 33u);
    const bytes d(b.tuples.begin() + 4, b.tuples.end());
    EXPECT_EQ(b.tuples[0], 1);
    EXPECT_EQ(b.tuples[2], 33);
    // The runs of zeros are bytes that no field set above covers; 300 is 0x012C, stored as 2C 01.
    const bytes expected = {0x02, 0x01, 'C', 0x01, 'B', 1, 0, 0, 0, 0, 0, 0, 0, 0,
                            0x2C, 0x01, 7,   0,    8,   0, 9, 0, 0, 0, 0, 0, 0, 0,
                            0x34, 0x12, 99,  80,   1};
    EXPECT_EQ(d, expected);
    EXPECT_EQ(decode_activity(d.data(), d.size()).minutes, 0x1234);
}

TEST(LogBuilder, EachBlockLengthCountsItsOwnHeaderAndTuples) {
    bytes log;
    log_block_builder first;
    first.item_score(200);
    first.append_to(&log);
    // A block without tuples is its header alone.
    log_block_builder().append_to(&log);
    ASSERT_EQ(log.size(), 26u + 5u + 26u);
    // The first block is 26 + 4 + 1 = 31 bytes, so the second one's length field begins at offset
    // 31.
    EXPECT_EQ(log[0], 31);
    EXPECT_EQ(log[31], 26);
    EXPECT_EQ(log[26 + 4], 200);
}

TEST(LogBuilder, LengthAboveTheLimitReadsAsNegative) {
    log_block_builder b;
    // The data alone reaches the limit, so the tuple head and the run header push the length over
    // it.
    b.tuple(99, bytes(max_block_length, 0));
    bytes log;
    b.append_to(&log);
    EXPECT_LT(decode_run_header(log.data()).block_length, 0);
}

}  // namespace
}  // namespace formats
