// The parts of the activities-mastered and class summary flow: its message
// boxes and the report of one lesson, shown from the lesson list.
#pragma once

#include <string>
#include <vector>

#include "logreview/report_output.h"
#include "logreview/report_students.h"
#include "logreview/startup.h"
#include "logreview/summary_reader.h"

namespace logreview {

// What the lesson report needs of the flow's levels above it.
struct lesson_choice {
    char report_kind;  // 'M' or 'S'
    const startup_info* info;
    const student_entries* students;
    const std::vector<formats::roster_id>* summary_roster;
    const summary_source* source;
    const std::string* program_title;
    const unit_entry* unit;
    const lesson_entry* lesson;
};

// The lesson's report as it is printed and saved: its lines, its CSV rows
// and the parts of its heading.
struct lesson_report_parts {
    std::vector<std::string> lines;
    std::vector<std::string> csv_rows;
    std::string title;          // the report's name and today's date
    std::string class_text;     // class and program
    std::string unit_text;      // unit and lesson
    std::string band;           // the band above the column header
    std::string column_header;  // as the screen shows it, trailing blanks kept
    std::vector<std::string> header;  // the printed page header
    bool activities_unread = false;   // the failure was the read of the activities
    std::string document_title;       // what a PDF of it is called
    std::string document_subject;     // and what it says it covers
    platform::pdf_bar_chart chart;    // the class summary's chart page
    bool has_chart = false;
    platform::report_document document;  // the report as data (its chart the one above)
    std::vector<std::size_t> row_lines;  // the body line of each of its rows
    std::size_t notes_from = 0;          // the first body line of the legend
};

// Reads the lesson's activities and builds its report, without a box.
// Returns 0, the reader's error code, or read_no_memory.
int build_lesson_report(const lesson_choice& choice, lesson_report_parts* parts);

// The report as output_report takes it; `parts` must outlive the text.
report_text lesson_report_text(const lesson_report_parts& parts);

// Builds the lesson's report and shows it until Esc, with F3 to print or
// save it. Returns 0, the reader's error code, or platform::no_memory.
int lesson_report(const lesson_choice& choice);

// A notice (kind "N") or error box (kind "E") with " $b [Esc]=Continue $b "
// after the text; it waits for Esc alone, every other key beeps at 100 Hz,
// and is removed.
void show_flow_box(const std::string& text, char kind);

}  // namespace logreview
