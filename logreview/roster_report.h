// The class roster report apart from its screen: its lines and page header
// as it is printed and saved, for the screen and for the export alike.
#pragma once

#include <string>
#include <vector>

#include "logreview/report_output.h"
#include "logreview/startup.h"

namespace logreview {

struct roster_report {
    std::vector<std::string> lines;   // by name, one per student; empty: no students
    std::vector<std::string> header;  // the page header
    std::string document_subject;     // what a PDF of it says it covers
    platform::report_document document;  // the report as data, a row per line
    std::vector<std::string> csv_rows;   // its table as CSV
    std::vector<std::size_t> row_lines;  // the body line of each row
};

// Reads the roster; 0, or 1 after the box of a failed read.
int build_roster_report(const startup_info& info, roster_report* report);

// The report as output_report takes it; `report` must outlive the text.
report_text roster_report_text(const roster_report& report);

}  // namespace logreview
