/*
 * Turns the bytes of the class index into records and back, and translates the two small codes
 * kept beside it, owner keys and permission letters. Reading and writing share one fixed layout,
 * so a record's place in the file is its number times 58.
 */
#include "formats/class_index.h"

#include <algorithm>

#include "platform/ascii.h"

namespace formats {

std::vector<index_record> read_index_records(const std::uint8_t* data, std::size_t size) {
    std::vector<index_record> records;
    // A size that is no multiple of 58 still yields its tail: 60 bytes give two records, the
    // second with 2 bytes read and 56 blanks.
    for (std::size_t at = 0; at < size; at += index_record_size) {
        std::string raw(reinterpret_cast<const char*>(data + at),
                        std::min(index_record_size, size - at));
        raw.resize(index_record_size, ' ');
        index_record r;
        r.description = raw.substr(0, index_description_size);
        // For an all-blank description find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // the whole text is erased.
        r.description.erase(r.description.find_last_not_of(' ') + 1);
        r.owner_text = raw.substr(index_description_size);
        records.push_back(std::move(r));
    }
    return records;
}

// `out` must have room for 58 bytes; no NUL is added.
void write_index_record(const index_record& record, std::uint8_t* out) {
    std::string d = record.description.substr(0, index_description_size);
    d.resize(index_description_size, ' ');
    std::string o = record.owner_text.substr(0, index_owner_text_size);
    o.resize(index_owner_text_size, ' ');
    std::copy(d.begin(), d.end(), out);
    std::copy(o.begin(), o.end(), out + index_description_size);
}

std::string index_owner_key(const std::string& teacher_id) {
    std::string key;
    bool dot_removed = false;
    for (char c : teacher_id) {
        // A second "." stays in the key: "a.b.c" gives "AB.C".
        if (c == '.' && !dot_removed) {
            dot_removed = true;
            continue;
        }
        if (c == '_') c = ' ';
        key += platform::ascii_upper(c);
    }
    return key;
}

char permission_letter(std::uint8_t byte) {
    // The upper six bits are ignored: 6 & 3 is 2, so 6 reads as "A".
    switch (byte & 3) {
        case 0:
            return 'N';
        case 2:
            return 'A';
        default:
            return 'Y';
    }
}

int permission_byte(char letter) {
    switch (letter) {
        case 'Y':
        case 'y':
            return 1;
        case 'N':
        case 'n':
            return 0;
        case 'A':
        case 'a':
            return 2;
        default:
            return -1;
    }
}

}  // namespace formats
