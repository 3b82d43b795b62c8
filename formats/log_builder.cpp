/*
 * Builds run blocks in memory and appends them to a log's bytes. The header is set directly or by
 * the constructor, while tuples collect as encoded bytes in the order of the calls; text, activity
 * and item_score all go through tuple(). The length is worked out only in append_to, so header and
 * tuples may change until then, and one builder can be appended more than once.
 */
#include "formats/log_builder.h"

#include <cstring>

#include "platform/little_endian.h"

namespace formats {

log_block_builder::log_block_builder(const std::string& program, int start_hour, int start_minute,
                                     int end_hour, int end_minute) {
    header.start_year = 1990;
    header.start_day = 1;
    header.start_month = 3;
    header.start_hour = static_cast<std::uint8_t>(start_hour);
    header.start_minute = static_cast<std::uint8_t>(start_minute);
    header.end_year = 1990;
    header.end_day = 1;
    header.end_month = 3;
    header.end_hour = static_cast<std::uint8_t>(end_hour);
    header.end_minute = static_cast<std::uint8_t>(end_minute);
    // The parameter hides the method of the same name, hence "this->".
    this->program(program);
}

log_block_builder& log_block_builder::program(const std::string& name) {
    // Clearing all the bytes first leaves nothing of a longer earlier name: "READ" set after
    // "FRACFUN" is followed by NULs only.
    std::memset(header.program_name, 0, program_name_size);
    std::memcpy(header.program_name, name.data(), name.size() < program_name_size ? name.size() : program_name_size);
    return *this;
}

log_block_builder& log_block_builder::tuple(std::uint16_t id, const std::vector<std::uint8_t>& data) {
    std::uint8_t head[tuple_head_size];
    platform::put_le16(head, id);
    platform::put_le16(head + 2, static_cast<std::uint16_t>(data.size()));
    tuples.insert(tuples.end(), head, head + tuple_head_size);
    tuples.insert(tuples.end(), data.begin(), data.end());
    return *this;
}

log_block_builder& log_block_builder::text(std::uint16_t id, const std::string& text) {
    return tuple(id, std::vector<std::uint8_t>(text.begin(), text.end()));
}

log_block_builder& log_block_builder::activity(const activity_record& record) {
    std::vector<std::uint8_t> data(activity_record_size);
    encode_activity(record, data.data());
    return tuple(TUPLE_ACTIVITY, data);
}

log_block_builder& log_block_builder::item_score(std::uint8_t score) {
    return tuple(TUPLE_ITEM_SCORE, {score});
}

void log_block_builder::append_to(std::vector<std::uint8_t>* log) const {
    // Works on a copy, so the builder's own header keeps the block_length it was given.
    run_header h = header;
    // Example: a 26-byte header and one tuple with two bytes of data give 26 + 4 + 2 = 32.
    h.block_length = static_cast<std::int16_t>(static_cast<std::uint16_t>(run_header_size + tuples.size()));
    const std::size_t at = log->size();
    log->resize(at + run_header_size);
    // The address is taken after the resize, which may move the buffer; that is why the block's
    // start is kept as an offset.
    encode_run_header(h, log->data() + at);
    log->insert(log->end(), tuples.begin(), tuples.end());
}

std::vector<std::uint8_t> numbered_runs_log(int count, const std::string& title) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        log_block_builder b("MATH", 10, 50, 11, 10);
        b.header.start_year = b.header.end_year = 1988;
        b.header.start_month = b.header.end_month = 5;
        // The day wraps after 28: run 28 falls on day 28 and run 29 on day 1 again.
        b.header.start_day = b.header.end_day = static_cast<std::uint8_t>(1 + i % 28);
        b.text(TUPLE_PROGRAM_TITLE, title + " " + std::to_string(i + 1))
            .activity(blank_activity(1, 1, 1, 0))
            .text(TUPLE_COMMENT, "Run " + std::to_string(i + 1) + " done.");
        b.append_to(&bytes);
    }
    return bytes;
}

activity_record blank_activity(std::uint16_t unit_id, std::uint16_t lesson_id,
                               std::uint8_t activity_code, std::uint8_t activity_qualifier) {
    activity_record r{};
    r.unit_id = unit_id;
    r.lesson_id = lesson_id;
    r.activity_code = activity_code;
    r.activity_qualifier = activity_qualifier;
    // These get the "not given" mark because a zero would read as a real count; the fields not
    // named here stay zero from the braces above.
    r.items_presented = r.correct_count = r.wrong_count = r.h_count = r.minutes = not_given_word;
    r.score = r.mastery_level = not_given_byte;
    r.mastered = 0;
    return r;
}

}  // namespace formats
