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

// The teacher's entry: teacher_name cut to 24 characters (in `info`, for
// the rest of the run) and padded to 25, "(", the id made from teacher_id
// (without its "." and its trailing "_" as blanks), ")".
std::string teacher_entry(startup_info& info);

// Letters A to Z compared as lower case; a prefix comes first.
void sort_entries(student_entries* entries);

// The roster (read as the class roster report reads it), the teacher's
// entry, sorted. False after the box of a failed roster read or of memory
// running out.
bool read_report_students(startup_info& info, student_entries* students);

}  // namespace logreview
