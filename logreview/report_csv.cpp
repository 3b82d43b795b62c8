/*
 * Turns the report of one lesson into comma separated rows, the header first and then the rows of
 * the students in list order. The cells come from fill_student_cells, which the printed report
 * uses as well, so both show the same marks, values and averages. Names, ids and activity numbers
 * pass through one helper that converts them to UTF-8 and quotes them where needed.
 */
#include "logreview/report_csv.h"

#include "platform/ascii.h"
#include "platform/cp437.h"

namespace logreview {
namespace {

// A field of code page 437 text in UTF-8, quoted when it must be.
std::string field(const std::string& text) {
    std::string utf8;
    for (char c : text) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            platform::append_utf8(platform::cp437_to_unicode(byte), &utf8);
        }
    }
    // The check runs on the converted text. A quote inside is doubled as well: 6" ruler becomes
    // "6"" ruler".
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string quoted = "\"";
    for (char c : utf8) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The name and the user id of a roster entry.
std::string student_fields(const std::string& entry) {
    const std::size_t open = entry.find('(');
    // Without a bracket, open is npos, the largest size, so the minimum is 25 and the id stays
    // empty. Both fields are still written, which keeps the later columns in place.
    const std::string name = without_trailing_blanks(entry.substr(0, std::min<std::size_t>(25, open)));
    const std::string id = open == std::string::npos ? std::string() : without_trailing_blanks(entry.substr(open + 1, 10));
    return field(name) + "," + field(id);
}

}  // namespace

std::vector<std::string> report_csv_rows(const report_input& input) {
    const bool mastered = input.report_kind == 'M';
    std::vector<std::string> rows;
    std::string header = mastered ? "Student,User ID" : "Student,User ID,Value";
    for (const activity_entry& a : *input.activities) header += "," + field(number_text(a.activity_number));
    if (!mastered) header += ",Average";
    rows.push_back(header);
    for (const std::string& student : *input.students) {
        const student_cells cells = fill_student_cells(input, find_roster_index(student, *input.summary_roster));
        const std::string who = student_fields(student);
        if (mastered) {
            std::string row = who;
            for (char mark : cells.marks) row += "," + (mark == ' ' ? std::string() : field(std::string(1, mark)));
            rows.push_back(row);
            continue;
        }
        const student_averages& a = cells.averages;
        // The order runs, score, minutes, H must match the letters below and the four texts in
        // cells.values, as one index picks from all three.
        const std::string averages[4] = {
            a.present ? std::to_string(a.runs) : "", a.present ? std::to_string(a.score) : "",
            a.present ? format_hours_minutes(a.minutes) : "", a.present ? std::to_string(a.h_count) : ""};
        static const char letters[] = "ASTH";
        for (int line = 0; line < 4; ++line) {
            std::string row = who + "," + letters[line];
            // An empty text still gets its comma, so an activity without a result leaves an empty
            // cell and the average stays in the last column.
            for (const auto& values : cells.values) row += "," + values[static_cast<std::size_t>(line)];
            rows.push_back(row + "," + averages[line]);
        }
    }
    return rows;
}

}  // namespace logreview
