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
