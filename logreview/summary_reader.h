// The class's summary files as the report program reads them: the program
// list over "*.SUM", and from one open summary file its roster, its units
// with their lessons, and the activity entries of one lesson. The readers
// take what they need record by record through a summary_source and never
// use a byte beyond a record's end or the file's end, whatever the lengths
// and counts in the file claim.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/summary_file.h"
#include "platform/dos_errors.h"

namespace logreview {

// The readers' codes beside the DOS error codes: platform::short_transfer
// when the file ends where a record was expected, platform::no_memory, and
// their own.
constexpr int read_roster_missing = 1;  // a record of type 255 (or a damaged head) before the roster

// Random access to the bytes of one summary file.
struct summary_source {
    // Reads up to `count` bytes at `offset` into `buffer`; *got is what was
    // read (0 at the end). Returns 0 or a DOS error code.
    int (*read_at)(void* context, std::uint32_t offset, std::uint8_t* buffer, std::size_t count,
                   std::size_t* got);
    void* context;
};

// A source over an open DOS file handle.
summary_source file_source(int* handle);

// A source over bytes held in memory (tests, fuzzing).
struct memory_bytes {
    const std::uint8_t* data;
    std::size_t size;
};
summary_source memory_source(memory_bytes* bytes);

struct program_entry {
    std::string summary_file_name;  // as the directory search gives it
    std::string program_title;      // at most 38 characters
};

// Every file of `directory` + `pattern` with its title, in directory order.
// A file that cannot be opened (read-only: tovtally may have written it as
// another user; anything but a regular file) or whose title cannot be read
// (an empty file included) is left out and its name added to `unreadable`.
// Returns 0, platform::no_memory (the list emptied), or the DOS error code of a
// directory that cannot be searched.
int collect_programs(const std::string& directory, const std::string& pattern,
                     std::vector<program_entry>* programs, std::vector<std::string>* unreadable);

// Opens a summary file for the readers; 0 or a DOS error code.
int open_summary(const std::string& path, int* handle);

// The title of the file's first record (at most 38 characters, up to its
// first NUL). A first record that is not a title gives an empty title and
// *is_title false.
int read_program_title(const summary_source& source, std::string* title, bool* is_title);

// Shell sort on the first 38 characters of the titles, letters compared
// without regard to case.
void sort_programs(std::vector<program_entry>* programs);

// The ids of the first roster record, in file order (position = roster_index).
int read_summary_roster(const summary_source& source, std::vector<formats::roster_id>* roster);

constexpr std::size_t name_field_size = 68;
using name_field = std::array<std::uint8_t, name_field_size>;

struct lesson_entry {
    std::uint16_t lesson_id;
    std::string lesson_name;  // "Lesson not named" when the field starts with 255
    std::uint16_t activity_count;
    std::uint32_t record_offset;
    std::uint16_t record_length;
};

struct unit_entry {
    std::uint16_t unit_id;
    name_field unit_key;    // the first record's name up to its first NUL, NUL-filled
    std::string unit_name;  // "Unit not named" when the field starts with 255
    std::vector<lesson_entry> lessons;
};

// The units in the order of their first lesson record; two lesson records
// share a unit when their unit ids and all 68 bytes of their unit names are
// equal. On failure the table is emptied.
int read_units_and_lessons(const summary_source& source, std::vector<unit_entry>* units);

struct activity_entry {
    std::uint16_t activity_number;  // activity_code + 256 * activity_qualifier
    name_field activity_name;       // as stored
    std::vector<formats::result_entry> results;
};

// The first `count` activity entries of the lesson. A record cut short by
// the end of the file gives the entries (and result entries) it holds whole.
int read_lesson_activities(const summary_source& source, const lesson_entry& lesson, int count,
                           std::vector<activity_entry>* activities);

// A unit, lesson or activity number: the character of its low byte when the
// high byte is not 0, otherwise decimal.
std::string number_text(std::uint16_t number);

// A 68-byte name up to its first NUL; `unnamed` when its first byte is 255.
std::string name_text(const std::uint8_t* field, const char* unnamed);

}  // namespace logreview
