/*
 * Turns roster records into fixed-width lines and reads them back in two independent ways.
 * Encoding appends to the caller's vector, so a whole roster is built by repeated calls. The entry
 * reader walks by line feeds and returns the offset for its next call, while the menu path reader
 * works on one record cut out by its caller.
 */
#include "formats/roster.h"

#include <algorithm>

namespace formats {

namespace {

void put_field(const std::string& text, std::size_t width, std::vector<std::uint8_t>* bytes) {
    const std::size_t n = std::min(text.size(), width);
    bytes->insert(bytes->end(), text.begin(), text.begin() + static_cast<long>(n));
    bytes->insert(bytes->end(), width - n, ' ');
}

bool is_path_character(std::uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ':' ||
           c == '\\' || c == '_';
}

}  // namespace

void encode_roster_record(const roster_record& record, std::vector<std::uint8_t>* bytes) {
    std::string name = record.name.substr(0, roster_name_size);
    // Blanks are replaced before put_field pads, so that the padding stays blank: "Doe, Ann" gives
    // "Doe,_Ann" and 17 blanks.
    std::replace(name.begin(), name.end(), ' ', '_');
    put_field(name, roster_name_size, bytes);
    bytes->push_back('(');
    put_field(record.user_id, user_id_size, bytes);
    bytes->push_back(')');
    put_field(record.menu_path, roster_menu_path_size, bytes);
    bytes->push_back('\r');
    bytes->push_back('\n');
}

std::size_t read_roster_entry(const std::uint8_t* data, std::size_t length, std::size_t at,
                              char (&entry)[roster_entry_size + 1]) {
    // Keeps the last byte out of both loops; for empty data `length` - 1 would wrap around.
    const std::size_t last = length == 0 ? 0 : length - 1;
    std::size_t n = 0;
    for (; n < roster_entry_size && at + n < last; ++n) {
        char c = static_cast<char>(data[at + n]);
        entry[n] = n < roster_name_size && c == '_' ? ' ' : c;
    }
    entry[n] = '\0';
    std::size_t next = at + n;
    while (next < last && data[next] != '\n') {
        ++next;
    }
    return std::min(next + 1, length);
}

std::string roster_menu_path(const std::uint8_t* record, std::size_t length) {
    const std::uint8_t* end = record + length;
    const std::uint8_t* text = std::find(record, end, '\\');
    if (text == end) {
        return {};
    }
    const std::uint8_t* run = text;
    while (run < end && is_path_character(*run)) {
        ++run;
    }
    std::string path(text, run);
    // Text between the run and the point is dropped: "\A B.C12" gives "\A.C12".
    const std::uint8_t* point = std::find(text, end, '.');
    path.append(point, std::min(point + 4, end));
    return path;
}

}  // namespace formats
