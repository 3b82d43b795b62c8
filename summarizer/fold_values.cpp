#include "summarizer/fold_values.h"

#include <cstring>

#include "platform/little_endian.h"

namespace summarizer {

using namespace formats;

std::int16_t default_minutes(const run_header& h, int activity_count) {
    if (activity_count <= 0) return 0;
    int length = (h.end_hour * 60 + h.end_minute) - (h.start_hour * 60 + h.start_minute);
    if (length < 0) length += 24 * 60;
    return static_cast<std::int16_t>(static_cast<std::int16_t>(length) / activity_count);
}

namespace {

void copy_name(const log_tuple* tuple, std::uint8_t* field) {
    if (tuple == nullptr) {
        std::memset(field, 0xFF, name_text_size);
        return;
    }
    std::memset(field, 0, name_text_size);
    std::memcpy(field, tuple->tuple_data,
                tuple->tuple_length < name_text_size ? tuple->tuple_length : name_text_size);
}

}  // namespace

void read_activity_input(log_cursor* c, activity_input* in, std::size_t* run_end) {
    in->record = decode_activity(c->tuple_data, c->tuple_length);

    // One walk over the attribute run, up to the next activity or the end
    // of the block: the first tuple of each name kind counts, as a search
    // for it would find it, and every item score.
    const std::size_t position = c->position;
    const log_tuple activity{c->tuple_id, c->tuple_length, c->tuple_data};
    log_tuple unit{}, lesson{}, name{};
    bool has_unit = false, has_lesson = false, has_name = false;
    in->item_scores = 0;
    in->item_score_sum = 0;
    for (;;) {
        const std::size_t before = c->position;
        const std::uint16_t id = log_next_tuple(c, 0);
        if (id == 0 || id == TUPLE_ACTIVITY) {
            if (run_end != nullptr) *run_end = id == 0 ? c->position : before;
            break;
        }
        const log_tuple t{c->tuple_id, c->tuple_length, c->tuple_data};
        if (id == TUPLE_UNIT_NAME && !has_unit) {
            unit = t;
            has_unit = true;
        } else if (id == TUPLE_LESSON_NAME && !has_lesson) {
            lesson = t;
            has_lesson = true;
        } else if (id == TUPLE_ACTIVITY_NAME && !has_name) {
            name = t;
            has_name = true;
        } else if (id == TUPLE_ITEM_SCORE && t.tuple_length > 0) {
            ++in->item_scores;
            in->item_score_sum += t.tuple_data[0];
        }
    }
    c->position = position;
    c->tuple_id = activity.tuple_id;
    c->tuple_length = activity.tuple_length;
    c->tuple_data = activity.tuple_data;

    platform::put_le16(in->lesson.data() + key_unit_id, in->record.unit_id);
    platform::put_le16(in->lesson.data() + key_lesson_id, in->record.lesson_id);
    copy_name(has_unit ? &unit : nullptr, in->lesson.data() + key_unit_name);
    copy_name(has_lesson ? &lesson : nullptr, in->lesson.data() + key_lesson_name);
    in->activity[key_activity_code] = in->record.activity_code >= 0x80 ? 0xFF : in->record.activity_code;
    in->activity[key_activity_qualifier] = in->record.activity_qualifier;
    copy_name(has_name ? &name : nullptr, in->activity.data() + key_activity_name);
}

void fold_result_fields(const activity_input& in, std::int16_t minutes_default, result_entry* r) {
    activity_record rec = in.record;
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
    r->mastered = static_cast<std::uint8_t>(r->mastered | rec.mastered);
    if (rec.score != not_given_byte && r->scored_runs != 0xFFFF) {
        const long runs = r->scored_runs;
        const long average = static_cast<std::int16_t>(r->average_score);
        r->average_score = static_cast<std::uint16_t>(
            rdiv(runs * average + static_cast<std::int8_t>(rec.score), runs + 1));
        ++r->scored_runs;
    }
    if (rec.h_count != not_given_word) r->h_total = static_cast<std::uint16_t>(r->h_total + rec.h_count);
    r->minutes_total = static_cast<std::uint16_t>(
        r->minutes_total + (rec.minutes != not_given_word ? rec.minutes
                                                          : static_cast<std::uint16_t>(minutes_default)));
}

}  // namespace summarizer
