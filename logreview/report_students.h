// The students the activities-mastered and class summary reports cover: the
// class roster with the teacher's own entry, sorted by the whole entry text.
#pragma once

#include <string>
#include <vector>

#include "logreview/startup.h"

namespace logreview {

// Each entry is a roster entry: the 25-character name, "(", the
// 10-character user id, ")".
using student_entries = std::vector<std::string>;

// Reads the class roster file of the class in `info`, in file order. A
// missing or empty file gives no entry. False after a read, close or memory
// failure, which it has reported in its box.
bool read_roster(const startup_info& info, student_entries* entries);

// The teacher's entry: teacher_name cut to 24 characters (in `info`, for
// the rest of the run) and padded to 25, "(", the id made from teacher_id
// (without its "." and its trailing "_" as blanks), ")".
std::string teacher_entry(startup_info& info);

// Letters A to Z compared as lower case; a prefix comes first.
void sort_entries(student_entries* entries);

// All three steps. False when the roster could not be read.
bool read_report_students(startup_info& info, student_entries* students);

}  // namespace logreview
