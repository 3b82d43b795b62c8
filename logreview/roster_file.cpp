#include "logreview/roster_file.h"

#include <cstring>

#include "formats/user_id.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace logreview {

using namespace toolkit;

namespace {

const char read_error[] = "$tFILE ERROR$tCould not read file.$b[Esc]=Continue$b";
const char close_error[] = "Unable to close file.$b[Esc]=Continue$b";

void error_box(const char* text) {
    show_message(text, std::strlen(text), '$', 'E');
    wait_key();
    remove_message();
}

// Where the user id starts: after the last "(", or the text's end.
std::size_t after_last_bracket(const char* text) {
    // The last bracket counts because a name may hold its own: "Lee, Ann (Annie)         (LEE
    // )" splits before LEE. Without a bracket the id is empty and the whole text is the name.
    const char* bracket = std::strrchr(text, '(');
    return bracket != nullptr ? static_cast<std::size_t>(bracket - text) + 1 : std::strlen(text);
}

void drop_trailing_blanks(std::string* s) {
    while (!s->empty() && s->back() == ' ') {
        s->pop_back();
    }
}

}  // namespace

std::string roster_path(const std::string& teacher_id, const std::string& class_id) {
    return "T:\\CLASSES\\" + teacher_id + "\\" + class_id + "\\" + class_id + ".USE";
}

int read_roster_bytes(const std::string& teacher_id, const std::string& class_id,
                      std::vector<std::uint8_t>* bytes) {
    bytes->clear();
    int handle = 0;
    if (const int rc = platform::dos_open_file(roster_path(teacher_id, class_id), false, &handle); rc != 0) {
        // A missing roster is an empty one; one that is there but cannot be
        // read (no permission, not a regular file) is a failed read.
        if (rc == platform::dos_file_not_found || rc == platform::dos_path_not_found) return 0;
        error_box(read_error);
        return 1;
    }
    long length = 0;
    if (platform::dos_file_length(handle, &length) != 0 || length <= 0) {
        platform::dos_close(handle);
        return 0;
    }
    bytes->resize(static_cast<std::size_t>(length));
    std::size_t got = 0;
    if (platform::dos_read(handle, bytes->data(), bytes->size(), &got) != 0) {
        platform::dos_close(handle);
        bytes->clear();
        error_box(read_error);
        return 1;
    }
    bytes->resize(got);  // the file may have shrunk since its length was taken
    if (platform::dos_close(handle) != 0) {
        bytes->clear();
        error_box(close_error);
        return 1;
    }
    return 0;
}

std::vector<roster_entry> roster_entries(const std::vector<std::uint8_t>& bytes) {
    std::vector<roster_entry> entries;
    // A single leftover byte starts no entry. Progress rests on the index that read_roster_entry
    // returns.
    for (std::size_t at = 0; at + 1 < bytes.size();) {
        roster_entry entry;
        at = formats::read_roster_entry(bytes.data(), bytes.size(), at, entry.text);
        entries.push_back(entry);
    }
    return entries;
}

int read_roster(const std::string& teacher_id, const std::string& class_id,
                std::vector<roster_entry>* entries) {
    std::vector<std::uint8_t> bytes;
    // After a failure the bytes are empty, so the caller's old entries are replaced by an empty
    // list.
    int rc = read_roster_bytes(teacher_id, class_id, &bytes);
    *entries = roster_entries(bytes);
    return rc;
}

std::string log_file_stem(const roster_entry& entry) {
    const char* id = entry.text + after_last_bracket(entry.text);
    std::string stem = formats::user_file_stem(std::string(id, strnlen(id, formats::user_id_size)));
    // The stem names a file in the data directory (which the parent report
    // may delete): a path character of a damaged roster must not lead it
    // elsewhere.
    for (char& c : stem) {
        if (c == '\\' || c == '/' || c == ':') {
            c = '_';
        }
    }
    return stem;
}

std::string display_name(const roster_entry& entry) {
    std::string name(entry.text, after_last_bracket(entry.text));
    // The split point lies just behind the bracket, so the bracket is still the last character
    // here.
    if (!name.empty() && name.back() == '(') {
        name.pop_back();
    }
    for (char& c : name) {
        if (c == '_') {
            c = ' ';
        }
    }
    // Underscores are already blanks, which the trimming relies on: "Doe,_Ann" followed by padding
    // gives "Ann" and "Doe", joined as "Ann Doe".
    const std::size_t comma = name.find(',');
    if (comma != std::string::npos) {
        std::string first = name.substr(comma + 1);
        const std::size_t start = first.find_first_not_of(' ');
        first.erase(0, start == std::string::npos ? first.size() : start);
        drop_trailing_blanks(&first);
        name = first + " " + name.substr(0, comma);
    }
    drop_trailing_blanks(&name);
    return name;
}

}  // namespace logreview
