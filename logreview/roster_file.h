// The class roster as the report program reads it: one roster_entry per
// record of "T:\CLASSES\<D>\<C>\<C>.USE", and the names a user's entry gives
// (the activity log's stem, the name the parent report shows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/roster.h"

namespace logreview {

// The first 37 characters of a roster record: the 25-character name with
// "_" as blanks, "(", the 10-character user id, ")"; NUL-terminated.
struct roster_entry {
    char text[formats::roster_entry_size + 1];
};

// "T:\CLASSES\" + teacher + "\" + class + "\" + class + ".USE".
std::string roster_path(const std::string& teacher_id, const std::string& class_id);

// The roster file's bytes. A missing or empty file gives no bytes and no
// message. Returns 0, or 1 after the error box of a failed read or close;
// a roster that is there but cannot be opened (no permission, not a regular
// file) is a failed read.
int read_roster_bytes(const std::string& teacher_id, const std::string& class_id,
                      std::vector<std::uint8_t>* bytes);

// The entries of roster data, in file order.
std::vector<roster_entry> roster_entries(const std::vector<std::uint8_t>& bytes);

// The roster's entries in file order; 0, or 1 after an error box (nothing
// read). A missing or empty roster is an empty one.
int read_roster(const std::string& teacher_id, const std::string& class_id,
                std::vector<roster_entry>* entries);

// The activity log's name without its last character: the 10 characters
// after the entry's last "(" in file-name form ("JONES___.__").
std::string log_file_stem(const roster_entry& entry);

// The name before the entry's last "(", "_" as blanks; "Last, First"
// becomes "First Last". Trailing blanks are dropped.
std::string display_name(const roster_entry& entry);

}  // namespace logreview
