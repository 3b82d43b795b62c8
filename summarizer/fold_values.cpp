/*
 * Turns one activity of a log block into the values folded into a summary: its record, its item
 * scores, the lesson and activity keys, and the change it makes to a student's result entry.
 * read_activity_record has to run first, because the key builders and lesson_key_is take ids and
 * codes from the record it decodes and names from the run it walks. The keys are compared byte for
 * byte, so copy_name and name_field_is must agree on the content of a name field, padding
 * included. fold_result_fields reads no key; it needs just the record and the item score totals.
 */
#include "summarizer/fold_values.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/little_endian.h"

namespace summarizer {

using namespace formats;

// An end before the start gains a day: 23:50 to 0:10 is -1420, then 20 minutes. Equal times give
// 0, not a whole day. The division truncates, so 20 minutes over 3 activities credits 6 to each.
std::int16_t default_minutes(const run_header& h, int activity_count) {
    if (activity_count <= 0) return 0;
    int length = (h.end_hour * 60 + h.end_minute) - (h.start_hour * 60 + h.start_minute);
    if (length < 0) length += 24 * 60;
    return static_cast<std::int16_t>(static_cast<std::int16_t>(length) / activity_count);
}

namespace {

// Copies a whole name field in pieces of 16 bytes, which the compiler keeps
// as plain moves (a copy of the field's size at once becomes a string move,
// slow to start).
void copy_field(std::uint8_t* to, const std::uint8_t* from) {
    // The copies below are written out for 68 bytes, four pieces of 16 and one of 4; another field
    // size must stop the build here.
    static_assert(name_text_size == 4 * 16 + 4);
    for (std::size_t k = 0; k < 64; k += 16) std::memcpy(to + k, from + k, 16);
    std::memcpy(to + 64, from + 64, 4);
}

// The low `bytes` bytes of a word (all of them from 8 up, none from 0 down).
template <class Word>
Word low_bytes(Word word, long bytes) {
    if (bytes <= 0) return 0;
    // A full word has to return before the mask is made, since shifting by the word's whole width
    // is undefined. With 3 bytes the mask is 0xFFFFFF.
    if (bytes >= static_cast<long>(sizeof(Word))) return word;
    return static_cast<Word>(word & ((Word{1} << (8 * bytes)) - 1));
}

// The word at `offset` of the name field a text of `length` bytes gives,
// read from the text (which goes on at least to the field's end); a word's
// first bytes are its low ones.
template <class Word>
Word field_word(const std::uint8_t* text, long length, long offset) {
    // The load may run past the text into the log bytes that follow it, which low_bytes then
    // clears. For a text of 10 bytes, the word at offset 8 keeps 2 bytes and the one at 16 becomes
    // 0.
    Word word;
    std::memcpy(&word, text + offset, sizeof word);
    return low_bytes(word, length - offset);
}

constexpr std::array<std::uint8_t, name_text_size> pattern(std::uint8_t byte) {
    std::array<std::uint8_t, name_text_size> p{};
    p.fill(byte);
    return p;
}
constexpr std::array<std::uint8_t, name_text_size> zeros = pattern(0), none = pattern(0xFF);

// A text of 68 bytes or more fills the field completely, leaving no terminating zero.
long cut_length(const log_tuple& tuple) {
    return tuple.tuple_length < name_text_size ? tuple.tuple_length : name_text_size;
}

// Whether the field can be read a word at a time from the log's bytes.
bool by_words(const log_tuple& tuple, const log_cursor& c) {
    // Masking the low bytes keeps the first bytes of a text on little-endian machines alone. The
    // distance to the log's end must cover a whole field, however short the text, because all 68
    // bytes are loaded.
    return std::endian::native == std::endian::little &&
           c.data + c.size - tuple.tuple_data >= static_cast<long>(name_text_size);
}

// A name field: the tuple's text cut to the field and padded with zeros, or
// all 0xFF when the run gives none.
void copy_name(const log_tuple& tuple, const log_cursor& c, std::uint8_t* field) {
    const std::uint8_t* text = tuple.tuple_data;
    // A missing name and an empty one stay different keys: null gives 0xFF throughout, while a
    // tuple of length 0 gives all zeros.
    if (text == nullptr) {
        copy_field(field, none.data());
        return;
    }
    const long length = cut_length(tuple);
    if (by_words(tuple, c)) {
        for (long k = 0; k < 64; k += 8) {
            const auto word = field_word<std::uint64_t>(text, length, k);
            std::memcpy(field + k, &word, 8);
        }
        const auto tail = field_word<std::uint32_t>(text, length, 64);
        std::memcpy(field + 64, &tail, 4);
        return;
    }
    // Near the end of the log only the text's own bytes may be read, so the zeros go in first and
    // the text over them.
    copy_field(field, zeros.data());
    std::memcpy(field, text, static_cast<std::size_t>(length));
}

// Whether copy_name would give `field`, found without building it.
bool name_field_is(const log_tuple& tuple, const log_cursor& c, const std::uint8_t* field) {
    const std::uint8_t* text = tuple.tuple_data;
    if (text == nullptr) return std::memcmp(field, none.data(), name_text_size) == 0;
    if (!by_words(tuple, c)) {
        std::uint8_t built[name_text_size];
        copy_name(tuple, c, built);
        return std::memcmp(field, built, name_text_size) == 0;
    }
    const long length = cut_length(tuple);
    // Differences are gathered with XOR and tested once at the end, so the loop has no branch on
    // the data; a single differing bit leaves `differ` nonzero.
    std::uint64_t differ = 0;
    for (long k = 0; k < 64; k += 8) {
        std::uint64_t word;
        std::memcpy(&word, field + k, 8);
        differ |= word ^ field_word<std::uint64_t>(text, length, k);
    }
    std::uint32_t tail;
    std::memcpy(&tail, field + 64, 4);
    return differ == 0 && tail == field_word<std::uint32_t>(text, length, 64);
}

}  // namespace

void read_activity_record(const log_cursor& c, activity_input* in, log_activity_run* run) {
    // Fills the record and item totals but leaves both keys in `in` untouched. The walk starts at
    // the cursor's position, and the cursor is const, so the caller's place in the block is kept.
    in->record = decode_activity(c.tuple_data, c.tuple_length);
    log_walk_activity_run(c, c.position, run);
    in->item_scores = run->item_scores;
    in->item_score_sum = run->item_score_sum;
}

void build_lesson_key(const log_cursor& c, const log_activity_run& run, activity_input* in) {
    platform::put_le16(in->lesson.data() + key_unit_id, in->record.unit_id);
    platform::put_le16(in->lesson.data() + key_lesson_id, in->record.lesson_id);
    copy_name(run.unit_name, c, in->lesson.data() + key_unit_name);
    copy_name(run.lesson_name, c, in->lesson.data() + key_lesson_name);
}

bool lesson_key_is(const log_cursor& c, const log_activity_run& run, const activity_input& in,
                   const lesson_key& key) {
    // The ids are compared first, so differing ones settle the answer without looking at the
    // names. The four parts must stay the same as those build_lesson_key writes.
    return platform::get_le16(key.data() + key_unit_id) == in.record.unit_id &&
           platform::get_le16(key.data() + key_lesson_id) == in.record.lesson_id &&
           name_field_is(run.unit_name, c, key.data() + key_unit_name) &&
           name_field_is(run.lesson_name, c, key.data() + key_lesson_name);
}

void build_activity_key(const log_cursor& c, const log_activity_run& run, activity_input* in) {
    // Codes from 0x80 up share the key value 0xFF, so 0x85 is keyed as not given; the record keeps
    // the code as read.
    in->activity[key_activity_code] = in->record.activity_code >= 0x80 ? 0xFF : in->record.activity_code;
    in->activity[key_activity_qualifier] = in->record.activity_qualifier;
    copy_name(run.activity_name, c, in->activity.data() + key_activity_name);
}

void read_activity_input(log_cursor* c, activity_input* in, std::size_t* run_end) {
    log_activity_run run;
    read_activity_record(*c, in, &run);
    if (run_end != nullptr) *run_end = run.end;
    build_lesson_key(*c, run, in);
    build_activity_key(*c, run, in);
}

void fold_result_fields(const activity_input& in, std::int16_t minutes_default, result_entry* r) {
    // Works on a copy, as the input is const. The score is settled first, because both mastery and
    // the average depend on it.
    activity_record rec = in.record;
    // A score in the record wins; next comes right out of right plus wrong, then right out of
    // presented, then the item scores. 7 right and 2 wrong give (700 + 4) / 9 = 78. Each divisor
    // is checked for zero before use.
    if (rec.score == not_given_byte && rec.correct_count != not_given_word) {
        const long correct = rec.correct_count;
        if (rec.wrong_count != not_given_word && correct + rec.wrong_count != 0)
            rec.score = static_cast<std::uint8_t>(rdiv(100 * correct, correct + rec.wrong_count));
        else if (rec.items_presented != not_given_word && rec.items_presented != 0)
            rec.score = static_cast<std::uint8_t>(rdiv(100 * correct, rec.items_presented));
    }
    if (rec.score == not_given_byte && in.item_scores > 0)
        rec.score = static_cast<std::uint8_t>(rdiv(in.item_score_sum, in.item_scores));
    if (rec.mastery_level != not_given_byte && rec.score != not_given_byte &&
        static_cast<std::int8_t>(rec.score) >= static_cast<std::int8_t>(rec.mastery_level))
        rec.mastered = 1;
    // Mastery is only ever added: a later low score cannot take it back.
    r->mastered = static_cast<std::uint8_t>(r->mastered | rec.mastered);
    // The count stops at 0xFFFF instead of wrapping to 0, and the average stays as it is from then
    // on. Score 81 after 2 runs averaging 70 gives (221 + 1) / 3 = 74.
    if (rec.score != not_given_byte && r->scored_runs != 0xFFFF) {
        const long runs = r->scored_runs;
        const long average = static_cast<std::int16_t>(r->average_score);
        r->average_score = static_cast<std::uint16_t>(
            rdiv(runs * average + static_cast<std::int8_t>(rec.score), runs + 1));
        ++r->scored_runs;
    }
    if (rec.h_count != not_given_word) r->h_total = static_cast<std::uint16_t>(r->h_total + rec.h_count);
    // Minutes are added whether or not the run has a score. A given 0 counts as 0; just the
    // not-given value brings in the default.
    r->minutes_total = static_cast<std::uint16_t>(
        r->minutes_total + (rec.minutes != not_given_word ? rec.minutes
                                                          : static_cast<std::uint16_t>(minutes_default)));
}

}  // namespace summarizer
