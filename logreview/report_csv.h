// The activities-mastered and class summary reports as CSV for
// spreadsheets (RFC 4180: comma separated, a field holding a comma, quote
// or line end quoted, CR LF line ends, UTF-8): the grid of the report
// without page headers or legend.
#pragma once

#include <string>
#include <vector>

#include "logreview/report_lines.h"

namespace logreview {

// 'M': "Student,User ID," and one column per activity, then a row per
// student with the grid mark of each activity (empty where the report shows
// a blank). 'S': "Student,User ID,Value," the activities and "Average",
// then the A, S, T and H rows of each student with the values as the report
// prints them. Each row without its line end.
std::vector<std::string> report_csv_rows(const report_input& input);

}  // namespace logreview
