/*
 * Turns user ids into file names and back through fixed fields of 8 and 2 characters, so that a
 * blank-padded id without lower case letters, "_", "." or NUL comes back unchanged.
 */
#include "formats/user_id.h"

#include "platform/ascii.h"

namespace formats {

std::string user_file_stem(const std::string& user_id) {
    // Without a NUL, find gives npos and substr takes the whole id.
    std::string id = user_id.substr(0, user_id.find('\0'));
    id.resize(user_id_size, ' ');
    std::string stem = id.substr(0, 8) + "." + id.substr(8, 2);
    for (char& c : stem)
        if (c == ' ') c = '_';
    return stem;
}

std::string user_file_name(const std::string& user_id, char last_character) {
    return user_file_stem(user_id) + last_character;
}

std::string user_id_from_file_name(const std::string& file_name) {
    std::size_t point = file_name.find('.');
    std::string base = file_name.substr(0, point);
    // A name without a point is handled apart, since npos + 1 wraps to 0 and would take the whole
    // name as the extension.
    std::string extension = point == std::string::npos ? "" : file_name.substr(point + 1);
    base.resize(8, ' ');
    extension.resize(2, ' ');
    // Upper case, as DOS kept every name: a log found as "adams___.__@" is
    // the student ADAMS.
    std::string id = platform::ascii_upper(base.substr(0, 8) + extension);
    for (char& c : id)
        if (c == '_') c = ' ';
    return id;
}

std::string display_name(const std::string& file_name) {
    std::string shown;
    for (char c : file_name)
        if (c != '_' && c != '@' && c != '.') shown += c;
    return shown;
}

}  // namespace formats
