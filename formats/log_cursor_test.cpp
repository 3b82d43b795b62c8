/*
 * Checks the log cursor over logs built in memory, some damaged at known offsets, and also the
 * framing check, the decoding of short activity data and the reading of whole files. The fixture
 * owns the log bytes, the cursor and the problems reported: a test builds the bytes, starts the
 * cursor, then reads blocks and tuples and compares results and reports. The cursor points into
 * the bytes, so a log has to be complete before the start.
 */
#include "formats/log_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dos_errors.h"
#include "platform/little_endian.h"
#include "formats/log_builder.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace formats {
namespace {

// The run block framing: a block_length word, a signed one, of at least a
// run header, the block held whole in the bytes at hand.
TEST(BlockFrame, LengthsThatFrameABlock) {
    struct frame_case {
        const char* name;
        std::uint16_t length_word;
        std::size_t held;
        block_frame frame;
    };
    // The lengths stand on either side of each limit: 25 fails and 26 passes against the header
    // size, 101 fails and 100 passes against 100 bytes held. 0x8000 is -32768 as a signed word, so
    // it fails as too short.
    const frame_case cases[] = {
        {"one byte", 26, 1, block_frame::no_length},
        {"zero", 0, 100, block_frame::zero_length},
        {"below a header", 25, 100, block_frame::bad_length},
        {"negative", 0x8000, 100, block_frame::bad_length},
        {"past the bytes", 101, 100, block_frame::bad_length},
        {"a header alone", 26, 26, block_frame::whole},
        {"all the bytes", 100, 100, block_frame::whole},
    };
    for (const frame_case& c : cases) {
        // put_le16 writes two bytes, so the buffer has at least two even when frame_block is told
        // that one is held.
        std::vector<std::uint8_t> bytes(std::max<std::size_t>(c.held, 2), 0);
        platform::put_le16(bytes.data(), c.length_word);
        std::size_t length = 0;
        EXPECT_EQ(frame_block(bytes.data(), c.held, &length), c.frame) << c.name;
        if (c.frame == block_frame::whole) {
            EXPECT_EQ(length, c.length_word) << c.name;
        }
    }
    EXPECT_TRUE(frames_block(26));
    EXPECT_FALSE(frames_block(-1));
}

struct problem_record {
    log_problem problem;
    int dos_error;
};

struct log_fixture : ::testing::Test {
    std::vector<std::uint8_t> log;
    std::vector<problem_record> problems;
    log_cursor cursor;

    // A plain function pointer cannot carry the fixture, so it comes back through the context
    // pointer.
    static void collect(void* context, log_problem p, int code, const std::string&) {
        static_cast<log_fixture*>(context)->problems.push_back({p, code});
    }

    // Problems from an earlier start are dropped, so a test that starts again counts only the
    // reports of the latest pass.
    void start(std::size_t size, int read_error = 0) {
        problems.clear();
        log_start(&cursor, log.data(), size, read_error, "SMITH_JO.AB@");
        cursor.report = collect;
        cursor.report_context = this;
    }
    void start() { start(log.size()); }

    // Walks the whole log the way the summarizer does; returns tuples seen.
    int walk() {
        int tuples = 0;
        while (log_next_block(&cursor) == 1) {
            // Counting restores the position, so the loop below still begins at the block's first
            // tuple. It goes over the bytes first, so damage can be reported here before any tuple
            // is read.
            log_count_activities(&cursor);
            while (log_next_tuple(&cursor, 0) != 0) ++tuples;
        }
        return tuples;
    }
};

std::string text_of(const log_tuple& t) {
    return std::string(reinterpret_cast<const char*>(t.tuple_data), t.tuple_length);
}

TEST_F(log_fixture, EmptyLogHasNoBlockAndNoMessage) {
    start();
    EXPECT_EQ(log_next_block(&cursor), 0);
    EXPECT_TRUE(problems.empty());
}

TEST_F(log_fixture, BlocksAndTuplesInOrderWithUnknownIdsSkipped) {
    // The unknown ids 99 and 77 stand before the title and the unit name, so each search has to
    // step over one to reach its tuple.
    log_block_builder("MATH", 10, 0, 10, 20)
        .text(99, "unknown in preamble")
        .text(TUPLE_PROGRAM_TITLE, "Math Facts")
        .activity(blank_activity(1, 2, 3, 0))
        .text(77, "unknown in attributes")
        .text(TUPLE_UNIT_NAME, "Adding")
        .activity(blank_activity(1, 2, 4, 0))
        .append_to(&log);
    log_block_builder("READ", 11, 0, 11, 5).activity(blank_activity(5, 6, 7, 0)).append_to(&log);
    start();

    ASSERT_EQ(log_next_block(&cursor), 1);
    EXPECT_EQ(program_name_of(cursor.header), "MATH");
    EXPECT_EQ(cursor.header.end_minute, 20);
    EXPECT_EQ(log_count_activities(&cursor), 2);
    int counted = 0;
    EXPECT_EQ(log_check_block(cursor, &counted), std::nullopt);
    EXPECT_EQ(counted, 2);
    log_tuple title;
    ASSERT_TRUE(log_find_attribute(&cursor, TUPLE_PROGRAM_TITLE, &title));
    EXPECT_EQ(text_of(title), "Math Facts");
    EXPECT_EQ(cursor.tuple_id, 0);  // left as before the search

    ASSERT_EQ(log_next_tuple(&cursor, TUPLE_ACTIVITY), TUPLE_ACTIVITY);
    EXPECT_EQ(decode_activity(cursor.tuple_data, cursor.tuple_length).activity_code, 3);
    log_tuple unit;
    ASSERT_TRUE(log_find_attribute(&cursor, TUPLE_UNIT_NAME, &unit));
    EXPECT_EQ(text_of(unit), "Adding");
    EXPECT_EQ(cursor.tuple_id, TUPLE_ACTIVITY);
    ASSERT_EQ(log_next_tuple(&cursor, TUPLE_ACTIVITY), TUPLE_ACTIVITY);
    // The search starts after the second activity, so "Adding" from the first one's run must not
    // be found. Failing, it leaves the tuple fields alone, and the decode after it still reads
    // activity 4.
    EXPECT_FALSE(log_find_attribute(&cursor, TUPLE_UNIT_NAME, nullptr));
    EXPECT_EQ(decode_activity(cursor.tuple_data, cursor.tuple_length).activity_code, 4);
    EXPECT_EQ(log_next_tuple(&cursor, TUPLE_ACTIVITY), 0);

    ASSERT_EQ(log_next_block(&cursor), 1);
    EXPECT_EQ(program_name_of(cursor.header), "READ");
    // The second block is 26 header bytes and one activity tuple of 4 + 33 = 37 bytes, so it
    // starts 63 bytes before the end.
    EXPECT_EQ(cursor.block_start, static_cast<long>(log.size() - 26 - 37));
    EXPECT_EQ(log_count_activities(&cursor), 1);
    EXPECT_EQ(log_check_block(cursor, &counted), std::nullopt);
    EXPECT_EQ(counted, 1);
    EXPECT_EQ(log_next_block(&cursor), 0);
    EXPECT_TRUE(problems.empty());
}

TEST_F(log_fixture, AttributeAfterTheNextActivityBelongsToIt) {
    log_block_builder("MATH", 10, 0, 10, 20)
        .activity(blank_activity(1, 1, 1, 0))
        .activity(blank_activity(1, 1, 2, 0))
        .text(TUPLE_UNIT_NAME, "Late")
        .append_to(&log);
    start();
    ASSERT_EQ(log_next_block(&cursor), 1);
    EXPECT_FALSE(log_find_attribute(&cursor, TUPLE_PROGRAM_TITLE, nullptr));
    ASSERT_EQ(log_next_tuple(&cursor, TUPLE_ACTIVITY), TUPLE_ACTIVITY);
    const std::size_t position = cursor.position;
    EXPECT_FALSE(log_find_attribute(&cursor, TUPLE_UNIT_NAME, nullptr));
    EXPECT_EQ(cursor.position, position);
    EXPECT_EQ(cursor.tuple_id, TUPLE_ACTIVITY);
    ASSERT_EQ(log_next_tuple(&cursor, TUPLE_ACTIVITY), TUPLE_ACTIVITY);
    ASSERT_TRUE(log_find_attribute(&cursor, TUPLE_UNIT_NAME, nullptr));
    EXPECT_EQ(cursor.tuple_id, TUPLE_UNIT_NAME);  // no place given: handed back in the cursor
    // The saved position is just after the first activity's data. Reading the second moves it by a
    // 4-byte head and 33 data bytes, and the search for the name puts it back there.
    EXPECT_EQ(cursor.position, position + 4 + 33);
}

TEST_F(log_fixture, ShortActivityRecordCountsMissingFieldsAsNotGiven) {
    // These 18 bytes end just after correct_count at offset 16, so wrong_count at 18 is the first
    // field without data.
    const std::uint8_t data[] = {3, 0, 4, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 7, 0};
    const activity_record r = decode_activity(data, sizeof data);
    EXPECT_EQ(r.unit_id, 3);
    EXPECT_EQ(r.items_presented, 10);
    EXPECT_EQ(r.correct_count, 7);
    EXPECT_EQ(r.wrong_count, 0xFFFF);
    EXPECT_EQ(r.minutes, 0xFFFF);
    EXPECT_EQ(r.score, 0xFF);
    EXPECT_EQ(r.mastered, 0);
}

// Cutting a log at every offset: the damage is reported as the layout says,
// and nothing is read beyond the bytes held.
TEST_F(log_fixture, CutAtEveryOffset) {
    // Where blocks and tuples start, and where tuples end that counting the
    // activities steps over (every tuple but an activity).
    std::vector<std::size_t> block_starts, tuple_starts, after_stepped_over;
    // Notes the offsets from the builder's raw tuples, without the cursor under test, and only
    // then appends the block: until that point log.size() is the block's own start.
    auto block = [&](log_block_builder b) {
        block_starts.push_back(log.size());
        std::size_t at = log.size() + run_header_size;
        while (at < log.size() + run_header_size + b.tuples.size()) {
            tuple_starts.push_back(at);
            const std::uint8_t* head = b.tuples.data() + (at - log.size() - run_header_size);
            at += tuple_head_size + platform::get_le16(head + 2);
            if (platform::get_le16(head) != TUPLE_ACTIVITY) after_stepped_over.push_back(at);
        }
        b.append_to(&log);
    };
    block(log_block_builder("MATH", 10, 0, 10, 20)
              .text(TUPLE_PROGRAM_TITLE, "Math")
              .activity(blank_activity(1, 1, 1, 0))
              .item_score(80));
    block(log_block_builder("MATH", 11, 0, 11, 20).activity(blank_activity(1, 1, 2, 0)));

    // Both ends are left out, because they are boundaries judged separately: for a header at 0,
    // cuts 1 to 25 count and 0 and 26 do not.
    auto in = [](const std::vector<std::size_t>& starts, std::size_t from, std::size_t width,
                 std::size_t cut) {
        for (std::size_t s : starts)
            if (cut > s + from && cut < s + from + width) return true;
        return false;
    };
    for (std::size_t cut = 0; cut <= log.size(); ++cut) {
        // The copy holds just the cut bytes in storage of its own, so a read past them cannot
        // quietly find the rest of the log.
        std::vector<std::uint8_t> copy(log.begin(), log.begin() + static_cast<long>(cut));
        problems.clear();
        log_start(&cursor, copy.data(), copy.size(), 0, "X");
        cursor.report = collect;
        cursor.report_context = this;
        walk();
        // A log that ends exactly after a block or a header reads as ended
        // there; a cut inside a header or a tuple is damage. At a tuple's
        // end the file ends the block silently when the walk read that
        // tuple, and the missing tuple head is reported when the walk
        // stepped over it.
        bool at_boundary = cut == log.size();
        for (std::size_t s : block_starts) at_boundary |= cut == s || cut == s + run_header_size;
        bool tuple_boundary = false;
        for (std::size_t s : tuple_starts) tuple_boundary |= cut == s;
        bool stepped_over = false;
        for (std::size_t s : after_stepped_over) stepped_over |= cut == s;
        SCOPED_TRACE(cut);
        // This case has to come first: the offset after a header is also the start of the block's
        // first tuple, and the second block's start is also the end of a stepped-over tuple.
        if (at_boundary) {
            EXPECT_TRUE(problems.empty());
        } else if (tuple_boundary && !stepped_over) {
            // Cut 71 is such a place: the title takes bytes 26 to 33 and the activity 34 to 70,
            // and the walk reads the activity instead of stepping over it.
            EXPECT_TRUE(problems.empty());
        } else if (tuple_boundary) {
            // Cut 34 falls here: it is the end of the title, which counting the activities steps
            // over. Exactly one report is expected, although the walk then reads the same tuple
            // again.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems.front().problem, log_problem::short_tuple);
        } else if (in(block_starts, 0, run_header_size, cut)) {
            ASSERT_FALSE(problems.empty());
            EXPECT_EQ(problems.front().problem, log_problem::short_header);
        } else {
            ASSERT_FALSE(problems.empty());
            EXPECT_EQ(problems.front().problem, log_problem::short_tuple);
        }
        // Same cut with a read error instead of the end of the file.
        problems.clear();
        // With an error code no end is silent: each cut, even 0 and the full size, must report the
        // error first.
        log_start(&cursor, copy.data(), copy.size(), 23, "X");
        cursor.report = collect;
        cursor.report_context = this;
        walk();
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front().problem, log_problem::file_error);
        EXPECT_EQ(problems.front().dos_error, 23);
    }
}

TEST_F(log_fixture, BlockLengthBelowHeaderEndsTheLog) {
    // From the second block at 26, a length of -26 would lead back to offset 0 and a length of 0
    // would stay in place, so following either would never end.
    for (std::int16_t length : {std::int16_t{0}, std::int16_t{25}, std::int16_t{-26}}) {
        log.clear();
        log_block_builder("MATH", 10, 0, 10, 20).append_to(&log);
        log_block_builder("MATH", 10, 0, 10, 20).append_to(&log);
        // The first block is a bare header, so the second one's length word stands at offset 26.
        platform::put_le16(log.data() + 26, static_cast<std::uint16_t>(length));
        start();
        EXPECT_EQ(log_next_block(&cursor), 1);
        EXPECT_EQ(log_next_block(&cursor), 0);
        // Asking again after the damage gives 0 again and must add no second report.
        EXPECT_EQ(log_next_block(&cursor), 0);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].problem, log_problem::bad_block_length);
    }
}

TEST_F(log_fixture, ZeroLengthTuplesAreEmptyAndLengthsBeyondTheBlockStop) {
    log_block_builder b("MATH", 10, 0, 10, 20);
    b.tuple(TUPLE_PROGRAM_TITLE, {}).activity(blank_activity(1, 1, 1, 0));
    b.append_to(&log);
    start();
    ASSERT_EQ(log_next_block(&cursor), 1);
    log_tuple title;
    ASSERT_TRUE(log_find_attribute(&cursor, TUPLE_PROGRAM_TITLE, &title));
    EXPECT_EQ(title.tuple_length, 0);
    // A tuple claiming more data than the log holds.
    platform::put_le16(log.data() + 26 + 2, 60000);
    // The title's length word at offset 28 now claims 60000 bytes in a log of 26 + 4 + 37 = 67.
    start();
    ASSERT_EQ(log_next_block(&cursor), 1);
    EXPECT_EQ(log_next_tuple(&cursor, 0), 0);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].problem, log_problem::short_tuple);
}

// One buffer for many logs, as the summarizer reads them: each read gives
// exactly that file's bytes, whatever the buffer held before.
TEST(ReadLogFile, ReusedBufferHoldsOnlyTheFileJustRead) {
    tovtest::scratch_dir dir("log-read-test");
    const std::string long_log = dir.path() + "/LONG", short_log = dir.path() + "/SHORT",
                      empty_log = dir.path() + "/EMPTY";
    const std::vector<std::uint8_t> long_bytes(70000, 0xAB), short_bytes = {1, 2, 3};
    tovtest::write_file(long_log, long_bytes);
    tovtest::write_file(short_log, short_bytes);
    tovtest::write_file(empty_log, std::vector<std::uint8_t>{});
    std::vector<std::uint8_t> buffer;
    int read_error = -1;
    const struct {
        const std::string* path;
        std::vector<std::uint8_t> expected;
    } reads[] = {{&long_log, long_bytes}, {&short_log, short_bytes}, {&empty_log, {}}, {&long_log, long_bytes}};
    // Going from long to short to empty would show left-over bytes; the long log at the end shows
    // that the buffer can grow again.
    for (const auto& r : reads) {
        ASSERT_EQ(read_log_file(*r.path, &buffer, &read_error), 0) << *r.path;
        EXPECT_EQ(read_error, 0);
        EXPECT_EQ(buffer, r.expected) << *r.path;
    }
    EXPECT_EQ(read_log_file(dir.path() + "/MISSING", &buffer, &read_error), platform::dos_file_not_found);
    // The last good read left 70000 bytes in the buffer, so a failed open has to empty it too.
    EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace formats
