/*
 * Builds the body of the two lesson reports from the result entries. For each listed student,
 * build_report_lines looks up the position in the summary roster, has fill_student_cells collect
 * the marks or values at that position, and places them in fixed columns; the legend follows. The
 * cells are kept apart from the layout so that other outputs can use the same contents. All
 * columns count from 0 and must agree with the column header, which stands one further right until
 * its first character is dropped.
 */
#include "logreview/report_lines.h"

#include <algorithm>

#include "formats/roster.h"
#include "platform/ascii.h"

namespace logreview {
namespace {

constexpr char legend_blank = static_cast<char>(255);

// Writes `text` so that its last character stands at `end`.
void put_ending_at(std::string* line, std::size_t end, const std::string& text) {
    // A text too long to end there is left out, as its start would fall before the line and the
    // unsigned subtraction would wrap.
    if (text.size() > end + 1) return;
    line->replace(end + 1 - text.size(), text.size(), text);
}

}  // namespace

std::string without_trailing_blanks(std::string text) {
    const std::size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

int activity_limit(char report_kind) {
    return report_kind == 'M' ? mastered_activity_limit : summary_activity_limit;
}

std::string format_hours_minutes(long minutes) {
    const long hours = minutes / 60;
    // Keeps the text at four characters, which leaves a blank between the columns of five: 599
    // minutes give "9:59", 600 give "9.59".
    if (hours > 9) return "9.59";
    const long rest = minutes % 60;
    std::string text = std::to_string(hours) + ":";
    text += static_cast<char>('0' + rest / 10);
    text += static_cast<char>('0' + rest % 10);
    return text;
}

int find_roster_index(const std::string& student, const std::vector<formats::roster_id>& roster) {
    const std::size_t open = student.find('(');
    if (open == std::string::npos) return -1;
    std::string id = student.substr(open + 1, formats::roster_id_size);
    // Padding to the full id size makes a short id match only itself: "AN" does not find "ANN".
    id.resize(formats::roster_id_size, ' ');
    for (std::size_t k = 0; k < roster.size(); ++k) {
        const std::string_view listed(reinterpret_cast<const char*>(roster[k].data()), roster[k].size());
        // The first match wins when two listed ids differ only in case.
        if (platform::starts_blind(listed, id)) return static_cast<int>(k);
    }
    return -1;
}

student_cells fill_student_cells(const report_input& input, int roster_index) {
    const std::vector<activity_entry>& activities = *input.activities;
    student_cells cells{};
    if (input.report_kind == 'M') {
        // Every activity starts as neither mastered nor scored. For 'M', grid_marks must hold at
        // least three characters.
        cells.marks.assign(activities.size(), input.grid_marks[2]);
    } else {
        cells.values.resize(activities.size());
    }
    // A student who is not in the summary keeps these starting cells, with no averages.
    if (roster_index < 0) return cells;
    // Sums over the lesson, wide enough that no count of runs or minutes
    // that 16-bit fields can hold makes them go round.
    long scored = 0, runs = 0, weighted = 0, minutes = 0, h_count = 0;
    for (std::size_t j = 0; j < activities.size(); ++j) {
        for (const formats::result_entry& r : activities[j].results) {
            if (r.roster_index != roster_index) continue;
            if (input.report_kind == 'M') {
                // With several entries for one student, a later one replaces the mark if it is
                // mastered or has a scored run; one with neither leaves the earlier mark.
                if (r.mastered != 0) {
                    cells.marks[j] = input.grid_marks[0];
                } else if (r.scored_runs > 0) {
                    cells.marks[j] = input.grid_marks[1];
                }
                continue;
            }
            // A later entry of the same student replaces the texts, while the sums below take in
            // both.
            cells.values[j] = {std::to_string(r.scored_runs), std::to_string(r.average_score),
                               format_hours_minutes(r.minutes_total), std::to_string(r.h_total)};
            // Counts the entries with a scored run, by which runs, minutes and H are divided; the
            // minutes and H of entries without one still go into the sums.
            if (r.scored_runs > 0) ++scored;
            runs += r.scored_runs;
            // Weighted by runs: 2 runs at 80 and 1 at 50 give 210 / 3 = 70, not 65. The cast
            // widens before multiplying.
            weighted += static_cast<long>(r.scored_runs) * r.average_score;
            minutes += r.minutes_total;
            h_count += r.h_total;
        }
    }
    // Guards both divisors: with counts that are not negative, one scored entry makes runs at
    // least 1 too.
    if (scored > 0) {
        cells.averages = {true, runs / scored, weighted / runs, minutes / scored, h_count / scored};
    }
    return cells;
}

std::vector<std::string> build_report_lines(const report_input& input) {
    const std::vector<activity_entry>& activities = *input.activities;
    const std::size_t n = activities.size();
    const bool mastered = input.report_kind == 'M';
    std::vector<std::string> lines;
    lines.reserve((mastered ? 1 : 5) * input.students->size() + n + 2);
    for (const std::string& student : *input.students) {
        const student_cells cells = fill_student_cells(input, find_roster_index(student, *input.summary_roster));
        const std::string name = student.substr(0, formats::roster_name_size);
        if (mastered) {
            // The last mark stands at 30 + 3 * (n - 1) = 3 * n + 27, the last place of this line.
            std::string line(3 * n + 28, ' ');
            line.replace(0, name.size(), name);
            for (std::size_t j = 0; j < n; ++j) line[30 + 3 * j] = cells.marks[j];
            line = without_trailing_blanks(std::move(line));
            lines.push_back(std::move(line));
            continue;
        }
        static const char letters[] = "ASTH";
        std::string block[4];
        for (int row = 0; row < 4; ++row) {
            std::string& line = block[row];
            line.assign(5 * n + 34, ' ');
            if (row == 0) line.replace(0, name.size(), name);
            line[26] = letters[row];
            // Row 0 to 3 must mean A, S, T and H in the letters, the values and the averages
            // alike.
            for (std::size_t j = 0; j < n; ++j) put_ending_at(&line, 36 + 5 * j, cells.values[j][row]);
        }
        if (cells.averages.present) {
            const student_averages& a = cells.averages;
            put_ending_at(&block[0], 31, std::to_string(a.runs));
            put_ending_at(&block[1], 31, std::to_string(a.score));
            put_ending_at(&block[2], 31, format_hours_minutes(a.minutes));
            put_ending_at(&block[3], 31, std::to_string(a.h_count));
        }
        for (std::string& line : block) {
            line = without_trailing_blanks(std::move(line));
            lines.push_back(std::move(line));
        }
        lines.emplace_back();
    }
    lines.emplace_back(1, legend_blank);
    lines.push_back(std::string(1, legend_blank) + "LEGEND");
    for (const activity_entry& a : activities) {
        lines.push_back(std::string(2, legend_blank) + number_text(a.activity_number) + " : " +
                        name_text(a.activity_name.data(), "Activity not named"));
    }
    return lines;
}

}  // namespace logreview
