// The summary file of one courseware program: a title record, a roster
// record and lesson records, each starting with a 16-bit record_length and
// an 8-bit record_type. This header holds the record layouts, the reader
// that turns the bytes into records in file order (never reading beyond a
// record's length or the bytes held) and the writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

constexpr std::size_t title_key_size = 38;
constexpr std::size_t roster_id_size = 10;
constexpr std::size_t lesson_key_size = 140;
constexpr std::size_t activity_key_size = 70;
constexpr std::size_t result_entry_size = 12;
constexpr std::size_t lesson_header_size = 146;    // record head, key, activity_count
constexpr std::size_t activity_header_size = 72;   // key, result_count

enum summary_record_type : std::uint8_t { record_title = 0, record_roster = 1, record_lesson = 2 };

// Where the fields of a record stand, from its start.
constexpr std::size_t record_head_size = 3;          // record_length, record_type
constexpr std::size_t record_body_at = 4;            // title text, lesson key
constexpr std::size_t least_record_length = 4;       // a length below it moves no reader on
constexpr std::uint8_t record_end_mark = 255;        // a type that ends the search for the roster
constexpr std::size_t roster_count_at = 4;           // the roster's id count
constexpr std::size_t roster_ids_at = 6;
constexpr std::size_t lesson_activity_count_at = 144;
constexpr std::size_t activity_result_count_at = 70;  // inside an activity header

// Offsets inside the lesson key and the activity key.
constexpr std::size_t key_unit_id = 0;
constexpr std::size_t key_lesson_id = 2;
constexpr std::size_t key_unit_name = 4;
constexpr std::size_t key_lesson_name = 72;
constexpr std::size_t key_activity_code = 0;
constexpr std::size_t key_activity_qualifier = 1;
constexpr std::size_t key_activity_name = 2;

using roster_id = std::array<std::uint8_t, roster_id_size>;
using lesson_key = std::array<std::uint8_t, lesson_key_size>;
using activity_key = std::array<std::uint8_t, activity_key_size>;

struct result_entry {
    std::uint16_t roster_index;
    std::uint8_t mastered;
    std::uint8_t filler;
    std::uint16_t scored_runs;
    std::uint16_t average_score;
    std::uint16_t h_total;
    std::uint16_t minutes_total;
};

struct summary_activity {
    activity_key key;
    std::vector<result_entry> results;
};

struct summary_lesson {
    lesson_key key;
    std::vector<summary_activity> activities;
};

// A summary's records, in file order when read, in list order when written.
struct summary_contents {
    std::vector<std::string> titles;  // texts without terminator
    std::vector<roster_id> roster;
    std::vector<summary_lesson> lessons;
};

enum class summary_problem {
    file_error,      // reading failed with a DOS error
    short_record,    // the file ends inside a record
    unknown_type,    // a record of a type other than 0, 1, 2 (skipped)
    damaged_record,  // a length below 4, or counts beyond the record's end
};

using summary_report_fn = void (*)(void* context, summary_problem problem, int dos_error);

// The record a summary_cursor stands at.
struct summary_record {
    std::size_t offset = 0;    // where it starts in the file
    std::size_t held = 0;      // the bytes at hand from there
    std::size_t length = 0;    // its record_length (when two bytes are held)
    std::uint8_t type = 0;     // its record_type (when a whole head is held)
};

enum class record_step {
    record,      // a whole head with a length of at least 4 (held may be below length)
    end,         // no byte at hand: the end of the file
    cut_head,    // fewer bytes than a record head (length given when 2 are held)
    bad_length,  // a length below 4: nothing after the record can be found
};

// Walks the records of a summary in file order. It reads nothing itself:
// at each record the caller gives the bytes it has from offset() on (the
// rest of a file held in memory, or a few bytes read there), so that one
// reader of the record framing serves whole files and random access alike.
class summary_cursor {
public:
    std::size_t offset() const { return offset_; }

    record_step look(const std::uint8_t* bytes, std::size_t held, summary_record* record) const {
        *record = summary_record{.offset = offset_, .held = held};
        if (held == 0) return record_step::end;
        if (held >= 2) record->length = static_cast<std::size_t>(bytes[0] | bytes[1] << 8);
        if (held < record_head_size) return record_step::cut_head;
        record->type = bytes[2];
        return record->length < least_record_length ? record_step::bad_length : record_step::record;
    }

    // On to the record after `record`.
    void pass(const summary_record& record) { offset_ += record.length; }

private:
    std::size_t offset_ = 0;
};

// One activity of a lesson record: its 70-byte key and the result entries
// the record holds of those the activity claims.
struct activity_in_record {
    const std::uint8_t* key;
    std::size_t claimed;
    std::size_t held;
    const std::uint8_t* results;  // held entries of result_entry_size bytes
};

// The activity whose header starts at *at of a lesson record of which
// `length` bytes are at hand; false when they end inside the header. Moves
// *at past the header and the entries held (the next activity's header
// when held == claimed).
inline bool read_activity_at(const std::uint8_t* record, std::size_t length, std::size_t* at,
                             activity_in_record* activity) {
    if (length - *at < activity_header_size) return false;
    const std::uint8_t* header = record + *at;
    activity->key = header;
    activity->claimed = static_cast<std::size_t>(header[activity_result_count_at] |
                                                 header[activity_result_count_at + 1] << 8);
    *at += activity_header_size;
    const std::size_t fit = (length - *at) / result_entry_size;
    activity->held = activity->claimed < fit ? activity->claimed : fit;
    activity->results = record + *at;
    *at += activity->held * result_entry_size;
    return true;
}

// The ids a roster record of `length` bytes has room for.
constexpr std::size_t roster_room(std::size_t length) {
    return length < roster_ids_at ? 0 : (length - roster_ids_at) / roster_id_size;
}

// Reads the records of `size` bytes; `read_error` is the DOS error met when
// reading beyond them (0: the file ends there). Titles keep at most 38
// characters; an activity whose qualifier is 0xFF gets activity_code 0xFF.
// A damaged record is reported and keeps what it holds whole; reading goes
// on with the next record when its length can still be trusted.
void read_summary_records(const std::uint8_t* data, std::size_t size, int read_error,
                          summary_contents* contents, summary_report_fn report, void* context);

// The bytes of a summary file: the first title (an empty one when there is
// none), the roster, the lessons, activities without identifier lettered
// "a".."z", "A".. in each lesson. False when a record would be longer than
// its 16-bit length word can say (the bytes are then incomplete).
bool write_summary_records(const summary_contents& contents, std::vector<std::uint8_t>* bytes);

// Raw byte order of keys, as every list of a summary is ordered.
template <std::size_t N>
int compare_keys(const std::array<std::uint8_t, N>& a, const std::array<std::uint8_t, N>& b) {
    for (std::size_t i = 0; i < N; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// The order of result entries: the two bytes of roster_index as stored,
// low byte first.
inline std::uint16_t roster_index_order(std::uint16_t index) {
    return static_cast<std::uint16_t>(((index & 0xFF) << 8) | (index >> 8));
}

// A 12-byte result entry as stored.
result_entry decode_result_entry(const std::uint8_t* p);

// The 38-byte key of a title text, zero-padded.
std::array<std::uint8_t, title_key_size> title_key(const std::string& text);

}  // namespace formats
