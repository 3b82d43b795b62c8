// The parts of the activities-mastered and class summary flow: its message
// boxes and the report of one lesson, shown from the lesson list.
#pragma once

#include <string>
#include <vector>

#include "logreview/report_students.h"
#include "logreview/startup.h"
#include "logreview/summary_reader.h"

namespace logreview {

// What the lesson report needs of the flow's levels above it.
struct lesson_choice {
    char report_kind;  // 'M' or 'S'
    const startup_info* info;
    const student_entries* students;
    const std::vector<formats::roster_id>* summary_roster;
    const summary_source* source;
    const std::string* program_title;
    const unit_entry* unit;
    const lesson_entry* lesson;
};

// Builds the lesson's report and shows it until Esc, with F3 to print or
// save it. Returns 0, the reader's error code, or platform::no_memory.
int lesson_report(const lesson_choice& choice);

// A notice (kind "N") or error box (kind "E") with " $b [Esc]=Continue $b "
// after the text; it waits for Esc alone, every other key beeps at 100 Hz,
// and is removed.
void show_flow_box(const std::string& text, char kind);

}  // namespace logreview
