#include "logreview/report_students.h"

#include <algorithm>
#include <cstring>

#include "formats/roster.h"
#include "logreview/work_area.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace logreview {
namespace {

const char memory_error[] =
    "$tMEMORY ERROR$tInsufficient memory available to run this program.$b[Esc]=Continue$b";
const char read_error[] = "$tFILE ERROR$tCould not read file.$b[Esc]=Continue$b";
const char close_error[] = "Unable to close file.$b[Esc]=Continue$b";

bool error_box(const char* text) {
    toolkit::show_message(text, std::strlen(text), '$', 'E', program_work_area);
    toolkit::wait_key();
    toolkit::remove_message();
    return false;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool read_roster(const startup_info& info, student_entries* entries) {
    entries->clear();
    const std::string path = "T:\\CLASSES\\" + info.teacher_id + "\\" + info.class_id + "\\" + info.class_id + ".USE";
    int handle = 0;
    if (platform::dos_open(path, platform::dos_read_only, false, &handle) != 0) return true;
    long length = 0;
    platform::dos_file_length(handle, &length);
    if (length <= 0) {
        platform::dos_close(handle);
        return true;
    }
    std::vector<std::uint8_t> data;
    try {
        data.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        platform::dos_close(handle);
        return error_box(memory_error);
    }
    std::size_t got = 0;
    if (platform::dos_read(handle, data.data(), data.size(), &got) != 0) {
        platform::dos_close(handle);
        return error_box(read_error);
    }
    if (platform::dos_close(handle) != 0) return error_box(close_error);
    try {
        for (std::size_t at = 0; at + 1 < got;) {
            char entry[formats::roster_entry_size + 1];
            at = formats::read_roster_entry(data.data(), got, at, entry);
            entries->emplace_back(entry);
        }
    } catch (const std::bad_alloc&) {
        entries->clear();
        return error_box(memory_error);
    }
    return true;
}

std::string teacher_entry(startup_info& info) {
    constexpr std::size_t name_room = 24;
    if (std::strlen(info.teacher_name) >= name_room) info.teacher_name[name_room] = '\0';
    std::string entry = info.teacher_name;
    entry.resize(formats::roster_name_size, ' ');
    std::string id = info.teacher_id;
    id.erase(std::remove(id.begin(), id.end(), '.'), id.end());
    id.resize(formats::user_id_size, ' ');
    for (std::size_t i = id.size(); i > 0 && (id[i - 1] == '_' || id[i - 1] == ' '); --i) id[i - 1] = ' ';
    return entry + "(" + id + ")";
}

void sort_entries(student_entries* entries) {
    std::stable_sort(entries->begin(), entries->end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
        });
    });
}

bool read_report_students(startup_info& info, student_entries* students) {
    if (!read_roster(info, students)) return false;
    try {
        students->push_back(teacher_entry(info));
    } catch (const std::bad_alloc&) {
        students->clear();
        return error_box(memory_error);
    }
    sort_entries(students);
    return true;
}

}  // namespace logreview
