// The server-wide class index "CLASSIDS.TOV": 58-byte records without a
// header, one per class: the description blank-padded to 38 characters, the
// owning teacher's user id (blanks for "_", no ".") in 10, and 10 bytes that
// are carried unchanged. And the class permission byte of "CLASINFO.TOV".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

constexpr std::size_t index_record_size = 58;
constexpr std::size_t index_description_size = 38;
constexpr std::size_t index_owner_text_size = 20;  // the owner and the carried rest

struct index_record {
    std::string description;  // trailing blanks removed
    std::string owner_text;   // exactly 20 bytes: owner id and the carried rest
};

// Every record of the bytes, in file order. A last record cut short is
// padded with blanks, so that no description is lost.
std::vector<index_record> read_index_records(const std::uint8_t* data, std::size_t size);

// One record as it is written: the description blank-padded (or cut) to 38
// bytes, then the owner text padded or cut to 20.
void write_index_record(const index_record& record, std::uint8_t* out);

// The owner key of a teacher id in file-name form: upper case, the first "."
// removed, every "_" a blank ("SMITH_JO.__" gives "SMITH JO  ").
std::string index_owner_key(const std::string& teacher_id);

// The permission letter of the first byte of "CLASINFO.TOV": bits 0 and 1,
// 0 "N", 1 and 3 "Y", 2 "A".
char permission_letter(std::uint8_t byte);
// The byte a letter is written as ("Y" 1, "N" 0, "A" 2, either case); -1
// for any other character.
int permission_byte(char letter);

}  // namespace formats
