// The class as the parent activity report offers it: every student of the
// roster and the teacher, sorted by name, split into those whose log holds
// a run in the report period (or is damaged) and those without; and the
// two-pane selection screen in which the teacher marks students with logs
// for review (Ins) or for deletion of their log (Del).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logreview/log_reader.h"
#include "logreview/report_period.h"
#include "logreview/report_students.h"
#include "logreview/roster_file.h"
#include "logreview/startup.h"

namespace logreview {

struct class_lists {
    student_entries entries;           // entry_table, sorted
    std::vector<std::size_t> with_logs;     // indexes into entries
    std::vector<std::size_t> without_logs;
};

// Review marks by position in with_logs: 0 none, 1 review, 2 delete the log.
using review_marks = std::vector<std::uint8_t>;

// The run filter of a report period.
period_filter filter_of(const report_period& period);

// Collects the class. Damaged logs, and logs that are there but cannot be
// opened, are shown in a warning box naming the student, who is listed with
// logs. Returns 0, or 1 after an error box (roster, log read or close).
int collect_class(startup_info& info, const report_period& period, class_lists& lists);

struct selection_result {
    std::uint16_t key;  // Esc or F10
    bool marked;        // a student with a log holds a mark
};

// The selection screen; `marks` has a byte for every student with a log.
selection_result selection_screen(const char* class_title, const char* period_text,
                                  const class_lists& lists, review_marks& marks);

// An entry of the lists as a roster_entry, for its stem and display name.
roster_entry student_entry(const std::string& text);

// The log of an entry: data_directory + stem + "@".
std::string log_path(const startup_info& info, const std::string& entry);

}  // namespace logreview
