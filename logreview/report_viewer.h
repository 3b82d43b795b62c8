// The viewer of one student's parent activity report: a fixed heading over
// a browse list of the report lines, left with F3 (print or save), F4 (print
// or save this and all following reports), F10 (next student) or Esc. A
// report that spilled into its report file is read back whole when the file
// is shorter than 64 KB, and browsed through a line window otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "logreview/parent_report.h"

namespace logreview {

struct report_heading {
    std::string date;         // the heading date, run_date_text of today
    std::string student;      // the student's display name
    std::string class_title;
    std::string teacher;      // the teacher's display name
    std::string period;       // the report period's text, for a save as data
};

// Reports up to this size are read back from the report file whole.
constexpr long whole_read_limit = 65536;

// Shows the report and gives the key that ended the list. While `print_all`
// is set the report is only drawn (without its key line while a choice is
// remembered) and F4 is given back at once. F4 sets `print_all`. A report
// read back whole is in memory afterwards and its file is deleted; a read
// failure shows its box and leaves the lines not read empty.
std::uint16_t show_report(const report_heading& heading, parent_report& report, bool& print_all,
                          bool choice_remembered);

// Reads the report file back into the report's lines when it is shorter
// than whole_read_limit; the file is then closed and deleted. Returns false
// when it is too long; `read_error` receives the DOS error of a failed read.
bool read_back_whole(parent_report& report, int* read_error);

}  // namespace logreview
