// The class roster file: text records of 70 bytes, one per student.
//
//   0  25  name, blank-padded; "_" stands for a blank of the name
//  25   1  "("
//  26  10  user id, blank-padded
//  36   1  ")"
//  37  31  path of the user's menu file, from "\"; what follows it is unused
//  68   2  CR LF
//
// The report program reads the first 37 bytes of each line and skips to the
// next line feed; the description editor reads blocks of exactly 70 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/user_id.h"

namespace formats {

constexpr std::size_t roster_record_size = 70;
constexpr std::size_t roster_name_size = 25;
constexpr std::size_t roster_user_id_at = 26;
constexpr std::size_t roster_menu_path_at = 37;
constexpr std::size_t roster_menu_path_size = 31;
constexpr std::size_t roster_entry_size = 37;  // name, "(", user id, ")"
// The report program's roster tables: 500 entries, one of them the
// teacher's own, so a class has at most 499 students.
constexpr std::size_t roster_table_size = 500;
constexpr int max_class_students = 499;

struct roster_record {
    std::string name;       // "Doe, Ann": its blanks are written as "_"
    std::string user_id;    // at most 10 characters
    std::string menu_path;  // "\STUDENTS\MENUS\DOEA____.__#", at most 31 characters
};

// Appends the 70-byte record: the name's blanks as "_", the padding blank.
void encode_roster_record(const roster_record& record, std::vector<std::uint8_t>* bytes);

// One entry as the report program reads it, from the record at `at`: up to
// 37 characters, never the last byte of the data, "_" of the name part as
// blanks, then a NUL in `entry`. Gives where the next record starts: one past
// the next line feed, or the end of the data. Call while `at` + 1 < `length`.
std::size_t read_roster_entry(const std::uint8_t* data, std::size_t length, std::size_t at,
                              char (&entry)[roster_entry_size + 1]);

// The path of the user's menu file in a record of (at most) 70 bytes: from
// the record's first "\", the leading run of letters, digits, ":", "\" and
// "_", followed by the four characters that start at the first "." after
// that "\". Empty when the record holds no "\"; the run alone when no "."
// follows.
std::string roster_menu_path(const std::uint8_t* record, std::size_t length);

}  // namespace formats
