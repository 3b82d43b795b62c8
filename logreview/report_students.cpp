/*
 * Builds the sorted list of entries from the class roster plus one made up for the teacher.
 * read_report_students reads the roster, appends the result of teacher_entry and sorts last, so
 * the teacher lands among the students by name.
 */
#include "logreview/report_students.h"

#include <algorithm>
#include <cstring>

#include "formats/roster.h"
#include "logreview/roster_file.h"
#include "platform/ascii.h"
#include "toolkit/toolkit.h"

namespace logreview {
namespace {

const char memory_error[] =
    "$tMEMORY ERROR$tInsufficient memory available to run this program.$b[Esc]=Continue$b";

bool error_box(const char* text) {
    toolkit::show_message(text, std::strlen(text), '$', 'E');
    toolkit::wait_key();
    toolkit::remove_message();
    return false;
}

}  // namespace

std::string teacher_entry(startup_info& info) {
    constexpr std::size_t name_room = 24;
    if (std::strlen(info.teacher_name) >= name_room) info.teacher_name[name_room] = '\0';
    std::string entry = info.teacher_name;
    entry.resize(formats::roster_name_size, ' ');
    std::string id = info.teacher_id;
    id.erase(std::remove(id.begin(), id.end(), '.'), id.end());
    id.resize(formats::user_id_size, ' ');
    // Works back from the end and stops at the first other character, so inner underscores stay:
    // "J_LEE.__" has become "J_LEE__" plus three blanks and ends as "J_LEE" plus five.
    for (std::size_t i = id.size(); i > 0 && (id[i - 1] == '_' || id[i - 1] == ' '); --i) id[i - 1] = ' ';
    return entry + "(" + id + ")";
}

void sort_entries(student_entries* entries) {
    std::stable_sort(entries->begin(), entries->end(), [](const std::string& a, const std::string& b) {
        return platform::before_blind(a, b);
    });
}

bool read_report_students(startup_info& info, student_entries* students) {
    students->clear();
    std::vector<roster_entry> roster;
    // read_roster has already shown its box on failure, so no second one appears here.
    if (read_roster(info.teacher_id, info.class_id, &roster) != 0) return false;
    try {
        for (const roster_entry& entry : roster) students->emplace_back(entry.text);
        students->push_back(teacher_entry(info));
    } catch (const std::bad_alloc&) {
        // Drops a half-filled list, so a caller never gets part of the class.
        students->clear();
        return error_box(memory_error);
    }
    sort_entries(students);
    return true;
}

}  // namespace logreview
