// Printing or saving one parent activity report (F3 and F4 in the viewer):
// the 13 lines of its page header, 58 lines to the page.
#pragma once

#include <string>
#include <vector>

#include "logreview/parent_report.h"
#include "logreview/report_output.h"
#include "logreview/report_viewer.h"
#include "logreview/startup.h"
#include "platform/report_document.h"

namespace logreview {

constexpr int parent_report_page_lines = 58;

// The page header of the report.
std::vector<std::string> parent_report_header(const report_heading& heading);

// The report as output_report takes it: the header above its lines (in
// memory, or in its report file, read from the start), titled for a PDF by
// the heading. The report and the header must outlive the text.
report_text parent_report_text(const report_heading& heading, const std::vector<std::string>& header,
                               parent_report& report);

// The report as data (JSON, a web page): its heading; its runs are read
// from its lines when it is saved.
platform::report_document parent_report_document(const report_heading& heading);

// The heading of a student's report as the class is collected: today's date,
// the entry's display name, the class and the teacher.
report_heading student_heading(const startup_info& info, const std::string& entry);

// Hands the report to output_report. With `print_all` the print-or-save
// choice is remembered in `remembered_choice` from report to report.
void output_parent_report(const report_heading& heading, parent_report& report, bool print_all,
                          char* remembered_choice);

}  // namespace logreview
