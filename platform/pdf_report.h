// A report as a PDF file: the pages the printer gets, on the sheet of the
// machine's paper size, in an embedded monospaced font, with an optional
// last page holding a bar chart drawn as vectors.
//
// Usage: collect the bytes a print job of the report would send to LPT1
// (code page 437 lines ended by CR LF, form feeds between the pages, the
// condensed-print codes SI and DC2) and hand them over with what names the
// document:
//
//     platform::pdf_report report{.printer_bytes = bytes, .title = "Class Roster",
//                                 .subject = "CLASS: ...", .date = platform::get_date()};
//     std::string pdf;
//     if (platform::render_pdf(report, &pdf) == 0) { /* write pdf out */ }
//
// The pages read as the print system's plain-text job reads them: every
// character as its Unicode equivalent, control codes not drawn, a job that
// asked for condensed print at 17 characters per inch (10 otherwise, less
// when a line would not fit the sheet), each page on one sheet. The same
// report and date give the same bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/bios_clock.h"

namespace platform {

struct pdf_bar {
    std::string label;  // code page 437, written under the bar
    int value = -1;     // 0 to 100; below 0: no value, no bar
};

// A chart page: heading lines at the top (code page 437, as the pages'
// lines), a caption above the chart, one bar per entry on a 0-100 scale.
struct pdf_bar_chart {
    std::vector<std::string> heading;
    std::string caption;
    std::string axis_label;  // written under the bars' labels
    std::vector<pdf_bar> bars;
};

struct pdf_report {
    std::string printer_bytes;  // the print job's bytes (see above)
    std::string title;          // code page 437; the document's title
    std::string subject;        // code page 437; the document's subject
    dos_date date{};            // the document's creation and change date
    const pdf_bar_chart* chart = nullptr;  // a last page of its own when set
};

// Makes the PDF in `pdf`. Returns 0, or dos_general_failure when cairo or
// the font could not make it (no monospaced font found, no memory).
int render_pdf(const pdf_report& report, std::string* pdf);

}  // namespace platform
