// The pages of a printed or saved report: the header at the top of every
// page, "Page N" on its first line, a new page once a body line has taken
// the page past its length.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "logreview/report_output.h"

namespace logreview {

// Where the laid-out text goes: the printer or a file.
class page_sink {
public:
    virtual ~page_sink() = default;
    // Writes the text, then a line end when `line_end`; false when it failed.
    virtual bool put_text(std::string_view text, bool line_end) = 0;
    // Begins a new sheet (the printer's form feed); false when it failed.
    virtual bool new_sheet() = 0;
};

// The first header line of page `page`: blanks up to column 70 (none when it
// is that long already), then "Page " and the number.
std::string numbered_header_line(const std::string& first_line, int page);

// Counts the lines of the current page, header lines included. After a body
// line that takes the count past lines_per_page, the next page (a new sheet,
// then the header with the next number) begins when another body line
// comes, so no header stands after the last line.
class page_layout {
public:
    page_layout(const report_text& report, page_sink& sink) : report_(report), sink_(sink) {}
    // The first page's header; a failure skips the rest of it.
    bool start();
    // One body line; `line_end` is false only for a last line that the body
    // file leaves unended.
    bool body_line(std::string_view text, bool line_end);

private:
    bool header();

    const report_text& report_;
    page_sink& sink_;
    int page_ = 1;
    int counter_ = 0;
    bool page_full_ = false;
};

// Hands the body lines to `line` in order, from memory or from the body file
// (read from its start: CR LF, a lone CR or a lone LF ends a line; bytes
// after the last line end form an unended last line). Stops when `line`
// returns false, and then returns false; a body file that cannot be read
// further ends the body.
bool for_each_body_line(const report_text& report,
                        const std::function<bool(std::string_view, bool)>& line);

}  // namespace logreview
