// The values folding works with for one activity of a run block: the
// activity record and its attribute run as read from the log, the lesson and
// activity keys built from them, and the arithmetic that turns a run into a
// student's result entry.
#pragma once

#include <cstdint>

#include "formats/log_cursor.h"
#include "formats/summary_file.h"

namespace summarizer {

// (a + b / 2) / b, both divisions truncating toward zero.
inline long rdiv(long a, long b) { return (a + b / 2) / b; }

// Minutes credited to an activity of the block that gives none: the run's
// length divided among its activities. A run that passed midnight lasted
// until the next day.
std::int16_t default_minutes(const formats::run_header& header, int activity_count);

struct activity_input {
    formats::activity_record record;
    formats::lesson_key lesson;      // unit_id, lesson_id, unit_name, lesson_name
    formats::activity_key activity;  // activity_code, activity_qualifier, activity_name
    int item_scores;                 // TUPLE_ITEM_SCORE tuples of the attribute run
    long item_score_sum;             // their first data bytes
};

// Reads the current TUPLE_ACTIVITY (the cursor's tuple) and its attribute
// run; the cursor's position and tuple are left as they were. With
// `run_end`, it receives where the attribute run ends: the head of the next
// activity, or the end of the block.
void read_activity_input(formats::log_cursor* cursor, activity_input* input, std::size_t* run_end = nullptr);

// The same in steps, for a reader that may not need the lesson key: the
// record, the item scores and the run; then each key from them.
void read_activity_record(const formats::log_cursor& cursor, activity_input* input, formats::log_activity_run* run);
void build_lesson_key(const formats::log_cursor& cursor, const formats::log_activity_run& run, activity_input* input);
void build_activity_key(const formats::log_cursor& cursor, const formats::log_activity_run& run,
                        activity_input* input);
// Whether build_lesson_key would give `key`, found without building it.
bool lesson_key_is(const formats::log_cursor& cursor, const formats::log_activity_run& run,
                   const activity_input& input, const formats::lesson_key& key);

// Folds one run into a result entry: completes the score from the counts or
// the item scores, marks mastery, and adds to the averages and totals.
void fold_result_fields(const activity_input& input, std::int16_t default_minutes,
                        formats::result_entry* result);

}  // namespace summarizer
