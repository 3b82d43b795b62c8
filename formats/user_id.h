// The user id in file-name form: a 10-character id, blank-padded, written as
// characters 1 to 8, ".", characters 9 and 10, every blank as "_"; a last
// character names the kind of file ("@" the activity log).
#pragma once

#include <cstddef>
#include <string>

namespace formats {

constexpr std::size_t user_id_size = 10;

// The 11-character stem: "JONES" gives "JONES___.__". The id is taken up to
// its first NUL or 10 characters and padded with blanks.
std::string user_file_stem(const std::string& user_id);

// The stem and the last character: "JONES" with '@' gives "JONES___.__@".
std::string user_file_name(const std::string& user_id, char last_character);

// The 10-character id a log name stands for: the part before the point,
// padded to 8, then the first two characters after it, padded to 2, every
// "_" turned back into a blank, in upper case. "SMITH_JO.AB@" and
// "smith_jo.ab@" give "SMITH JOAB".
std::string user_id_from_file_name(const std::string& file_name);

// The name shown to the user: the file name without "_", "@" and ".".
std::string display_name(const std::string& file_name);

}  // namespace formats
