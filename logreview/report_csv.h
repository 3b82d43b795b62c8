// The tables of the roster, activities-mastered and class summary reports
// for spreadsheets and other programs: the grid of the report without page
// headers or legend, as cells (platform/report_document.h), and as CSV
// (RFC 4180: comma separated, a field holding a comma, quote or line end
// quoted, CR LF line ends, UTF-8).
#pragma once

#include <string>
#include <vector>

#include "logreview/report_lines.h"
#include "platform/report_document.h"

namespace logreview {

// 'M': "Student,User ID," and one column per activity, then a row per
// student with the grid mark of each activity (empty where the report shows
// a blank). 'S': "Student,User ID,Value," the activities and "Average",
// then the A, S, T and H rows of each student with the values as the report
// prints them: A, S and H as integers, T as minutes ("1:15") or, from ten
// hours on, as the text "9.59". The rows in `document`, and the body line
// of the printed report each row stands on in `row_lines`.
void fill_report_table(const report_input& input, platform::report_document* document,
                       std::vector<std::size_t>* row_lines);

// The roster: "Student,User ID", then a row per roster entry (the name, "("
// and the 10-character user id) with its name and id.
void fill_roster_table(const std::vector<std::string>& entries, platform::report_document* document);

// The columns and rows of a document as CSV rows, without line ends.
std::vector<std::string> csv_rows_of(const platform::report_document& document);

// The CSV rows of the report's table.
std::vector<std::string> report_csv_rows(const report_input& input);

}  // namespace logreview
