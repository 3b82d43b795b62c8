/*
 * Builds the heading texts of the two lesson reports as lines of fixed width. The window lines are
 * made first; print_header then takes the finished lines and puts them together as a page header.
 * The window's band and column header begin with a blank column that the printed page lacks, so
 * the column positions here are one higher than in the body lines.
 */
#include "logreview/report_headings.h"

#include "logreview/report_lines.h"
#include "logreview/startup.h"

namespace logreview {
namespace {

constexpr std::size_t half_width = 39;
constexpr std::size_t line_width = 80;
constexpr std::size_t column_header_size = 255;
constexpr char shift_in = 15;  // the printer's condensed print

// Pads a short text and cuts a long one, so what follows it starts at a fixed column.
std::string fitted(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

const char* report_title(char report_kind) {
    return report_kind == 'M' ? "Activities Mastered/Completed Report" : "Class Summary Report";
}

std::string title_line(char report_kind, int year, int month, int day) {
    return std::string(report_title(report_kind)) + std::string(10, ' ') + run_date_text(year, month, day);
}

std::string class_line(const std::string& class_title, const std::string& program_title) {
    // The class title gets 39 - 7 = 32 characters and the program title 80 - 39 - 10 = 31;
    // anything longer is cut.
    return fitted(fitted("CLASS: " + class_title, half_width) + " PROGRAM: " + program_title, line_width);
}

std::string unit_line(const unit_entry& unit, const lesson_entry& lesson) {
    const std::string left = "UNIT: " + number_text(unit.unit_id) + " - " + unit.unit_name;
    return fitted(fitted(left, half_width) + " LESSON: " + number_text(lesson.lesson_id) + " - " +
                      lesson.lesson_name,
                  line_width);
}

std::string lesson_subject(const std::string& class_title, const std::string& program_title,
                           const unit_entry& unit, const lesson_entry& lesson) {
    return "CLASS: " + class_title + ", PROGRAM: " + program_title + ", UNIT: " +
           number_text(unit.unit_id) + " - " + unit.unit_name + ", LESSON: " +
           number_text(lesson.lesson_id) + " - " + lesson.lesson_name;
}

std::string band_line(char report_kind) {
    return report_kind == 'M'
               ? "                                          ACTIVITIES MASTERED/COMPLETED       "
               : "                             ACTIVITIES COMPLETED                             ";
}

std::string column_header_line(char report_kind, const std::vector<activity_entry>& activities) {
    std::string line(column_header_size, ' ');
    const std::string start = report_kind == 'M' ? " STUDENT NAME" : " STUDENT NAME                AVG.";
    line.replace(0, start.size(), start);
    for (std::size_t j = 0; j < activities.size(); ++j) {
        // One column right of the body's positions, 30 + 3 * j for marks and 36 + 5 * j for
        // values, because print_header drops the first character.
        const std::size_t end = report_kind == 'M' ? 31 + 3 * j : 37 + 5 * j;
        const std::string number = number_text(activities[j].activity_number);
        // A number that would pass the end of the line or start before it is left out, so the
        // width stays 255.
        if (end < column_header_size && number.size() <= end + 1) {
            line.replace(end + 1 - number.size(), number.size(), number);
        }
    }
    return line;
}

std::vector<std::string> print_header(const std::string& title, const std::string& class_text,
                                      const std::string& unit_text, const std::string& band,
                                      const std::string& column_header) {
    // The header comes in 255 columns wide, so its blanks must go before the width test. For 'M',
    // 17 activities end at column 79, which makes 80 characters and normal print; 18 make 83 and
    // need condensed print.
    const std::string header = without_trailing_blanks(column_header);
    // The band must not be empty, since substr(1) throws on an empty string; the column header is
    // tested for that.
    return {title,
            "",
            class_text,
            unit_text,
            header.size() > line_width ? std::string(1, shift_in) : std::string(),
            band.substr(1),
            header.empty() ? std::string() : header.substr(1),
            ""};
}

}  // namespace logreview
