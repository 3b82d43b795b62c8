// The bar chart that ends the class summary report ('S') when it is saved
// as a PDF: one bar per activity of the report, the class average score.
#pragma once

#include <string>
#include <vector>

#include "logreview/report_lines.h"
#include "platform/pdf_report.h"

namespace logreview {

// Per activity of the report, the mean over the listed students who have
// at least one scored run in it of their S value (the value their column
// shows), the remainder dropped as in the report's averages; -1 for an
// activity no listed student has a scored run in.
std::vector<int> class_average_scores(const report_input& input);

// The chart page: the heading lines above it, a bar per activity labelled
// with the activity's number as the report's columns are.
platform::pdf_bar_chart class_summary_chart(const report_input& input,
                                            std::vector<std::string> heading);

}  // namespace logreview
