#include "logreview/report_csv.h"

#include "platform/cp437.h"

namespace logreview {
namespace {

using platform::cell_kind;
using platform::report_cell;

// A field quoted when it must be.
std::string field(const std::string& utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string quoted = "\"";
    for (char c : utf8) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

report_cell text_cell(const std::string& cp437) {
    report_cell cell{.text = platform::cp437_to_utf8(cp437)};
    cell.kind = cell.text.empty() ? cell_kind::empty : cell_kind::text;
    return cell;
}

// The name and the user id of a roster entry.
void add_student_cells(const std::string& entry, std::vector<report_cell>* row) {
    const std::size_t open = entry.find('(');
    row->push_back(text_cell(without_trailing_blanks(entry.substr(0, std::min<std::size_t>(25, open)))));
    const std::string id = open == std::string::npos ? std::string() : entry.substr(open + 1, 10);
    row->push_back(text_cell(without_trailing_blanks(id)));
}

// A value of the class summary as the report prints it: A, S and H whole
// numbers, T "h:mm" (or "9.59" past ten hours, which stays text).
report_cell value_cell(char letter, const std::string& text) {
    report_cell cell{.kind = cell_kind::integer, .text = text};
    if (text.empty()) {
        cell.kind = cell_kind::empty;
    } else if (letter != 'T') {
        cell.number = std::stol(text);
    } else if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
        cell.kind = cell_kind::minutes;
        cell.number = std::stol(text.substr(0, colon)) * 60 + std::stol(text.substr(colon + 1));
    } else {
        cell.kind = cell_kind::text;
    }
    return cell;
}

}  // namespace

void fill_report_table(const report_input& input, platform::report_document* document,
                       std::vector<std::size_t>* row_lines) {
    const bool mastered = input.report_kind == 'M';
    auto& columns = document->columns;
    columns = {"Student", "User ID"};
    if (!mastered) columns.push_back("Value");
    for (const activity_entry& a : *input.activities)
        columns.push_back(platform::cp437_to_utf8(number_text(a.activity_number)));
    if (!mastered) columns.push_back("Average");
    for (std::size_t s = 0; s < input.students->size(); ++s) {
        const std::string& student = (*input.students)[s];
        const student_cells cells = fill_student_cells(input, find_roster_index(student, *input.summary_roster));
        if (mastered) {
            std::vector<report_cell> row;
            add_student_cells(student, &row);
            for (char mark : cells.marks) {
                report_cell cell = text_cell(mark == ' ' ? std::string() : std::string(1, mark));
                cell.mastered = mark == input.grid_marks[0];
                row.push_back(std::move(cell));
            }
            document->rows.push_back(std::move(row));
            row_lines->push_back(s);
            continue;
        }
        const student_averages& a = cells.averages;
        const std::string averages[4] = {
            a.present ? std::to_string(a.runs) : "", a.present ? std::to_string(a.score) : "",
            a.present ? format_hours_minutes(a.minutes) : "", a.present ? std::to_string(a.h_count) : ""};
        static const char letters[] = "ASTH";
        for (std::size_t line = 0; line < 4; ++line) {
            std::vector<report_cell> row;
            add_student_cells(student, &row);
            row.push_back(text_cell(std::string(1, letters[line])));
            for (const auto& values : cells.values) row.push_back(value_cell(letters[line], values[line]));
            row.push_back(value_cell(letters[line], averages[line]));
            document->rows.push_back(std::move(row));
            // Four lines and an empty one per student.
            row_lines->push_back(s * 5 + line);
        }
    }
}

void fill_roster_table(const std::vector<std::string>& entries, platform::report_document* document) {
    document->columns = {"Student", "User ID"};
    for (const std::string& entry : entries) {
        std::vector<report_cell> row;
        add_student_cells(entry, &row);
        document->rows.push_back(std::move(row));
    }
}

std::vector<std::string> csv_rows_of(const platform::report_document& document) {
    std::vector<std::string> rows;
    std::string header;
    for (const std::string& c : document.columns) header += (header.empty() ? "" : ",") + field(c);
    rows.push_back(header);
    for (const auto& cells : document.rows) {
        std::string row;
        for (std::size_t c = 0; c < cells.size(); ++c) row += (c == 0 ? "" : ",") + field(cells[c].text);
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> report_csv_rows(const report_input& input) {
    platform::report_document document;
    std::vector<std::size_t> row_lines;
    fill_report_table(input, &document, &row_lines);
    return csv_rows_of(document);
}

}  // namespace logreview
