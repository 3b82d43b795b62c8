/*
 * Checks the folding arithmetic with tables of cases and the reading of an activity with a small
 * log built in memory. The arithmetic tests pass records straight to default_minutes and
 * fold_result_fields, so they need no cursor. The log test places a cursor on an activity, reads
 * it, and checks the keys, the item totals, the unmoved cursor and the end of the attribute run.
 */
#include "summarizer/fold_values.h"

#include <gtest/gtest.h>

#include "formats/log_builder.h"

namespace summarizer {
namespace {

using namespace formats;

// The row with 0 activities guards against dividing by zero, and the last row shows that equal
// start and end times mean no minutes rather than 24 hours.
TEST(DefaultMinutes, BlockLengthSharedAmongActivities) {
    struct row {
        int start_hour, start_minute, end_hour, end_minute, activities, expected;
    } rows[] = {
        {10, 0, 10, 20, 2, 10},
        {10, 0, 10, 20, 4, 5},
        {10, 0, 10, 20, 3, 6},   // truncated
        {10, 0, 10, 20, 0, 0},
        {23, 50, 0, 10, 2, 10},  // past midnight: 20 minutes, not -1420
        {10, 20, 10, 20, 1, 0},
    };
    for (const row& r : rows) {
        const log_block_builder b("MATH", r.start_hour, r.start_minute, r.end_hour, r.end_minute);
        // Four rows share the start 10:00, so after a failure the expected value tells which of
        // them it was.
        EXPECT_EQ(default_minutes(b.header, r.activities), r.expected) << r.start_hour << ":" << r.start_minute;
    }
}

// Builds the totals read_activity_record would leave: {50, 60, 61} becomes 3 scores with sum 171.
// Both keys stay zeroed, which is harmless because fold_result_fields does not read them.
activity_input input_with(const activity_record& record, std::vector<int> item_scores = {}) {
    activity_input in{};
    in.record = record;
    for (int s : item_scores) {
        ++in.item_scores;
        in.item_score_sum += s;
    }
    return in;
}

// Each row folds one run into the entry `before`. Entries are written by position: the second
// value is mastered, the fourth the scored runs, the fifth the average, and the last two h_total
// and minutes_total.
TEST(FoldResult, ScoreMasteryAverageAndTotals) {
    struct row {
        const char* what;
        activity_record record;
        std::vector<int> items;
        result_entry before;
        std::int16_t default_minutes;
        result_entry expected;
    };
    // Starts from a blank activity so that a row names only the fields it is about; the others
    // count as not given.
    auto rec = [](auto change) {
        activity_record r = blank_activity(1, 1, 1, 0);
        change(r);
        return r;
    };
    // The expected averages follow rdiv. A score of 10 after one run of 90 gives (100 + 1) / 2 =
    // 50, and 1000 right with 1000 wrong gives (100000 + 1000) / 2000 = 50, whose product would
    // not fit in 16 bits. In the row with 0 right of 5 presented, the score 0 is a real one, so
    // the scored runs still go up to 1.
    const row rows[] = {
        {"counts 7 right 2 wrong give 78", rec([](activity_record& r) { r.correct_count = 7; r.wrong_count = 2; }),
         {}, {}, 0, {0, 0, 0, 1, 78, 0, 0}},
        {"right of presented", rec([](activity_record& r) { r.correct_count = 3; r.items_presented = 4; }), {}, {},
         0, {0, 0, 0, 1, 75, 0, 0}},
        {"no counts: item scores 50 60 61 give 57", rec([](activity_record&) {}), {50, 60, 61}, {}, 0,
         {0, 0, 0, 1, 57, 0, 0}},
        {"right and wrong both 0 fall back to presented",
         rec([](activity_record& r) { r.correct_count = 0; r.wrong_count = 0; r.items_presented = 5; }), {}, {}, 0,
         {0, 0, 0, 1, 0, 0, 0}},
        {"score 81 into 2 runs of 70 gives 74", rec([](activity_record& r) { r.score = 81; }), {},
         {0, 0, 0, 2, 70, 0, 0}, 0, {0, 0, 0, 3, 74, 0, 0}},
        {"score 80 at level 80 is mastered", rec([](activity_record& r) { r.score = 80; r.mastery_level = 80; }),
         {}, {}, 0, {0, 1, 0, 1, 80, 0, 0}},
        {"level 0xFF never masters", rec([](activity_record& r) { r.score = 100; }), {}, {}, 0,
         {0, 0, 0, 1, 100, 0, 0}},
        {"mastered once stays mastered", rec([](activity_record& r) { r.score = 10; r.mastery_level = 80; }), {},
         {0, 1, 0, 1, 90, 0, 0}, 0, {0, 1, 0, 2, 50, 0, 0}},
        {"no score leaves the average", rec([](activity_record&) {}), {}, {0, 0, 0, 2, 70, 0, 0}, 0,
         {0, 0, 0, 2, 70, 0, 0}},
        {"minutes not given: default minutes", rec([](activity_record& r) { r.h_count = 3; }), {},
         {0, 0, 0, 0, 0, 4, 10}, 5, {0, 0, 0, 0, 0, 7, 15}},
        {"minutes given", rec([](activity_record& r) { r.minutes = 12; }), {}, {0, 0, 0, 0, 0, 0, 10}, 5,
         {0, 0, 0, 0, 0, 0, 22}},
        {"large counts do not overflow", rec([](activity_record& r) { r.correct_count = 1000; r.wrong_count = 1000; }),
         {}, {}, 0, {0, 0, 0, 1, 50, 0, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        result_entry got = r.before;
        fold_result_fields(input_with(r.record, r.items), r.default_minutes, &got);
        // These are the five fields fold_result_fields may change. roster_index is not compared,
        // since folding leaves it alone.
        EXPECT_EQ(got.mastered, r.expected.mastered);
        EXPECT_EQ(got.scored_runs, r.expected.scored_runs);
        EXPECT_EQ(got.average_score, r.expected.average_score);
        EXPECT_EQ(got.h_total, r.expected.h_total);
        EXPECT_EQ(got.minutes_total, r.expected.minutes_total);
    }
}

// The first activity has a lesson name too long for its field, no unit name and an empty item
// score between two real ones. The second has a unit name, which must not leak into the first
// one's key.
TEST(ActivityInput, KeysFromTheAttributeRunOnly) {
    std::vector<std::uint8_t> log;
    log_block_builder("MATH", 10, 0, 10, 20)
        .activity(blank_activity(3, 0xFFFF, 0x85, 0))
        .text(TUPLE_LESSON_NAME, std::string(80, 'L'))
        .item_score(50)
        .tuple(TUPLE_ITEM_SCORE, {})
        .item_score(61)
        .activity(blank_activity(4, 4, 2, 0))
        .text(TUPLE_UNIT_NAME, "Second")
        .append_to(&log);
    // The cursor has to be started, moved to a block and then to an activity head before
    // read_activity_input may be called.
    log_cursor c;
    log_start(&c, log.data(), log.size(), 0, "X");
    ASSERT_EQ(log_next_block(&c), 1);
    ASSERT_EQ(log_next_tuple(&c, TUPLE_ACTIVITY), TUPLE_ACTIVITY);
    const std::size_t position = c.position;
    activity_input in;
    read_activity_input(&c, &in);
    EXPECT_EQ(c.position, position);
    EXPECT_EQ(c.tuple_id, TUPLE_ACTIVITY);
    // Ids are stored low byte first: unit 3 puts 3 in byte 0, and the lesson id 0xFFFF fills bytes
    // 2 and 3.
    EXPECT_EQ(in.lesson[0], 3);
    EXPECT_EQ(in.lesson[2], 0xFF);
    EXPECT_EQ(in.lesson[3], 0xFF);
    EXPECT_EQ(in.lesson[key_unit_name], 0xFF);  // the next activity's unit name is not this one's
    EXPECT_EQ(in.lesson[key_lesson_name], 'L');
    EXPECT_EQ(in.lesson[key_lesson_name + 67], 'L');  // cut to 68, no terminator
    EXPECT_EQ(in.activity[key_activity_code], 0xFF);  // 0x85: not given
    EXPECT_EQ(in.activity[key_activity_name], 0xFF);
    EXPECT_EQ(in.item_scores, 2);  // an empty item score tuple carries no score
    EXPECT_EQ(in.item_score_sum, 111);

    // The run's end: the next activity's head, then the end of the block.
    std::size_t run_end = 0;
    read_activity_input(&c, &in, &run_end);
    EXPECT_EQ(c.position, position);
    // Jumping to run_end must land on the second activity's head, recognised by its first data
    // byte 4 where the first activity has 3.
    c.position = run_end;
    ASSERT_EQ(log_next_tuple(&c, 0), TUPLE_ACTIVITY);
    EXPECT_EQ(c.tuple_data[0], 4);
    // The second activity is the last thing in the only block, so its run ends where the log does.
    read_activity_input(&c, &in, &run_end);
    EXPECT_EQ(in.lesson[key_unit_name], 'S');
    EXPECT_EQ(run_end, log.size());
}

}  // namespace
}  // namespace summarizer
