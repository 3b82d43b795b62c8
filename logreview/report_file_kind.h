// What a saved report becomes, chosen by the extension of the file name the
// teacher types (in any case): the one place that reads it, so that another
// format joins here.
#pragma once

#include <string>

#include "logreview/report_output.h"

namespace logreview {

enum class report_file_kind {
    pages,  // the printed pages as text (every name not listed below)
    csv,    // ".CSV": the report's rows for a spreadsheet, when it has them
    pdf,    // ".PDF": the printed pages as a PDF document
    xlsx,   // ".XLSX": the report's table as a spreadsheet, when it has one
    json,   // ".JSON": the report as a JSON object, when it offers its data
    html,   // ".HTML" or ".HTM": the report as a web page, when it offers its data
};

// What a report offers beyond its pages.
struct report_offers {
    bool csv = false;    // CSV rows
    bool table = false;  // a table for a spreadsheet
    bool data = false;   // its data for JSON and a web page
};

// What the report offers: CSV rows, a document with columns, a document.
report_offers offers_of(const report_text& report);

// The kind a file name asks for; a name for a form the report does not
// offer saves the pages.
report_file_kind report_file_kind_of(const std::string& file_name, const report_offers& offers);

// The extension (lower case, without its dot) that saves the printed pages
// as text.
inline constexpr char pages_extension[] = "txt";

}  // namespace logreview
