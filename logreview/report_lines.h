// The body of the activities-mastered ('M') and class summary ('S')
// reports of one lesson: student lines built from the lesson's result
// entries, then the legend naming the activities.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/summary_file.h"
#include "logreview/summary_reader.h"

namespace logreview {

// The most activities a report covers.
constexpr int mastered_activity_limit = 34;
constexpr int summary_activity_limit = 20;

int activity_limit(char report_kind);

struct report_input {
    char report_kind;                                  // 'M' or 'S'
    const std::vector<std::string>* students;          // roster entries, sorted
    const std::vector<formats::roster_id>* summary_roster;
    const std::vector<activity_entry>* activities;     // the n covered activities
    const char* grid_marks;                            // mastered, scored, neither
};

// Where a student's results are: the summary roster position of the 10
// characters after the entry's "(", compared without regard to case; -1
// when the student is not in the summary.
int find_roster_index(const std::string& student, const std::vector<formats::roster_id>& roster);

// One line per student ('M') or four lines and an empty one ('S'), then
// the legend; trailing blanks removed from the student lines.
std::vector<std::string> build_report_lines(const report_input& input);

// The text without the blanks at its end.
std::string without_trailing_blanks(std::string text);

// "0:05", "1:15", "9:59"; ten hours or more give "9.59".
std::string format_hours_minutes(long minutes);

// The averages of one student over the lesson ('S'): present only when the
// student has a result with a scored run.
struct student_averages {
    bool present;
    long runs;      // A
    long score;     // S
    long minutes;   // T
    long h_count;   // H
};

// The per-activity cells of one student, as the report prints them.
struct student_cells {
    std::vector<char> marks;  // 'M': one grid mark per activity
    // 'S': per activity the four value texts, empty where the report is blank.
    std::vector<std::array<std::string, 4>> values;
    student_averages averages;
};

// The cells of the student at `roster_index` (-1: not in the summary).
student_cells fill_student_cells(const report_input& input, int roster_index);

}  // namespace logreview
