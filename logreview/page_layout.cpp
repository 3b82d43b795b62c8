/*
 * Lays out a report as numbered pages and writes it through a page_sink. The caller runs start
 * once and then passes each line from for_each_body_line to body_line. A false from the sink
 * travels back through both and stops the walk.
 */
#include "logreview/page_layout.h"

#include "platform/dos_files.h"

namespace logreview {

namespace {

constexpr std::size_t page_number_column = 70;  // "Page N" starts after it

}  // namespace

std::string numbered_header_line(const std::string& first_line, int page) {
    std::string line = first_line;
    if (line.size() < page_number_column) {
        line.append(page_number_column - line.size(), ' ');
    }
    return line + "Page " + std::to_string(page);
}

bool page_layout::header() {
    for (std::size_t i = 0; i < report_.header_lines.size(); ++i) {
        const std::string& text = report_.header_lines[i];
        bool ok = i == 0 ? sink_.put_text(numbered_header_line(text, page_), true)
                         : sink_.put_text(text, true);
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool page_layout::start() {
    page_ = 1;
    counter_ = static_cast<int>(report_.header_lines.size());
    page_full_ = false;
    return header();
}

bool page_layout::body_line(std::string_view text, bool line_end) {
    if (page_full_) {
        page_full_ = false;
        ++page_;
        // The repeated header takes up lines of the new page too, so counting starts at its length
        // and not at 0.
        counter_ = static_cast<int>(report_.header_lines.size());
        if (!sink_.new_sheet() || !header()) {
            return false;
        }
    }
    if (!sink_.put_text(text, line_end)) {
        return false;
    }
    // With 8 header lines and 60 per page the count starts at 8 and reaches 61 after the 53rd body
    // line, which fills the page. Text without a line end is not counted.
    if (line_end && ++counter_ > report_.lines_per_page) {
        page_full_ = true;
    }
    return true;
}

bool for_each_body_line(const report_text& report,
                        const std::function<bool(std::string_view, bool)>& line) {
    if (report.body_file == 0) {
        for (const std::string& text : report.body_lines) {
            if (!line(text, true)) {
                return false;
            }
        }
        return true;
    }
    long position = 0;
    if (platform::dos_seek(report.body_file, 0, platform::seek_set, &position) != 0) {
        // False is kept for a refusal by the line callback, so a failed seek gives an empty body
        // and true.
        return true;
    }
    std::string pending;
    bool after_cr = false;  // a LF right after a CR belongs to it
    char piece[4096];
    for (;;) {
        std::size_t got = 0;
        if (platform::dos_read(report.body_file, piece, sizeof piece, &got) != 0 || got == 0) {
            break;
        }
        for (std::size_t i = 0; i < got; ++i) {
            char c = piece[i];
            if (c == '\n' && after_cr) {
                // Only one LF belongs to a CR; cleared here, the flag lets a second LF end an
                // empty line.
                after_cr = false;
                continue;
            }
            after_cr = c == '\r';
            if (c == '\r' || c == '\n') {
                if (!line(pending, true)) {
                    return false;
                }
                pending.clear();
            } else {
                pending += c;
            }
        }
    }
    return pending.empty() || line(pending, false);
}

}  // namespace logreview
