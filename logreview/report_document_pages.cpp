// The report's data as it is saved for other programs: the document the
// report gives, with the printed page of each row (from the layout of the
// printed pages), the legend lines after the table and, for a parent
// report, its runs read back from the body lines.
#include <string_view>

#include "logreview/page_layout.h"
#include "logreview/parent_report.h"
#include "logreview/report_csv.h"
#include "logreview/report_output_internal.h"
#include "platform/cp437.h"

namespace logreview {

namespace {

// Counts the sheets of the layout and writes nothing.
class counting_sink : public page_sink {
public:
    bool put_text(std::string_view, bool) override { return true; }
    bool new_sheet() override {
        ++sheets;
        return true;
    }
    int sheets = 0;
};

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string part(const std::string& line, std::size_t at, std::size_t length = std::string::npos) {
    return at < line.size() ? trimmed(std::string_view(line).substr(at, length)) : std::string();
}

// A run of a parent report: its title line, its date line (the date from
// column 2, the task time at 22) and its comments from column 37 of any
// of its lines.
platform::report_run run_of(const std::vector<std::string>& lines) {
    platform::report_run run{.title = platform::cp437_to_utf8(part(lines[0], 0, comment_column))};
    if (lines.size() > 1) {
        run.date = platform::cp437_to_utf8(part(lines[1], 2, 20));
        run.task_time = platform::cp437_to_utf8(part(lines[1], 22, 5));
    }
    for (const std::string& line : lines) {
        const std::string comment = part(line, comment_column);
        if (comment.empty()) continue;
        if (!run.comments.empty()) run.comments += ' ';
        run.comments += platform::cp437_to_utf8(comment);
    }
    return run;
}

}  // namespace

platform::report_document laid_out_document(const report_text& report) {
    platform::report_document document = *report.document;
    std::vector<std::string> lines;
    std::vector<int> pages;
    counting_sink sink;
    page_layout layout(report, sink);
    layout.start();
    for_each_body_line(report, [&](std::string_view text, bool line_end) {
        layout.body_line(text, line_end);
        lines.emplace_back(text);
        pages.push_back(sink.sheets);
        return true;
    });
    auto page_of = [&](std::size_t line) { return line < pages.size() ? pages[line] : sink.sheets; };
    if (document.kind == "parent") {
        // Each run's lines end with an empty line ("  ").
        std::vector<std::string> run_lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (trimmed(lines[i]).empty()) {
                if (!run_lines.empty()) document.runs.push_back(run_of(run_lines));
                run_lines.clear();
                continue;
            }
            if (run_lines.empty()) document.row_pages.push_back(page_of(i));
            run_lines.push_back(lines[i]);
        }
        if (!run_lines.empty()) document.runs.push_back(run_of(run_lines));
        return document;
    }
    for (std::size_t line : report.row_lines) document.row_pages.push_back(page_of(line));
    if (report.notes_from > 0) {
        for (std::size_t i = report.notes_from; i < lines.size(); ++i) {
            // The legend's blanks are code page 437's 255, shown as blanks.
            std::string note = lines[i];
            for (char& c : note)
                if (c == '\xFF') c = ' ';
            note = trimmed(note);
            if (note.empty()) continue;
            document.notes.push_back(platform::cp437_to_utf8(note));
            document.note_pages.push_back(page_of(i));
        }
    }
    return document;
}

}  // namespace logreview
