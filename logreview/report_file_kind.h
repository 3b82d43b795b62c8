// What a saved report becomes, chosen by the extension of the file name the
// teacher types (in any case): the one place that reads it, so that another
// format joins here.
#pragma once

#include <string>

namespace logreview {

enum class report_file_kind {
    pages,  // the printed pages as text (every name not listed below)
    csv,    // ".CSV": the report's rows for a spreadsheet, when it has them
    pdf,    // ".PDF": the printed pages as a PDF document
};

// The kind a file name asks for; `has_csv` tells whether the report offers
// CSV rows (without them a ".CSV" name saves the pages).
report_file_kind report_file_kind_of(const std::string& file_name, bool has_csv);

}  // namespace logreview
