// Printing or saving one parent activity report (F3 and F4 in the viewer):
// the 13 lines of its page header, 58 lines to the page.
#pragma once

#include <string>
#include <vector>

#include "logreview/parent_report.h"
#include "logreview/report_viewer.h"

namespace logreview {

constexpr int parent_report_page_lines = 58;

// The page header of the report.
std::vector<std::string> parent_report_header(const report_heading& heading);

// Hands the report to output_report. With `print_all` the print-or-save
// choice is remembered in `remembered_choice` from report to report.
void output_parent_report(const report_heading& heading, parent_report& report, bool print_all,
                          char* remembered_choice);

}  // namespace logreview
