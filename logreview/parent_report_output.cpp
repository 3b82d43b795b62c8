#include "logreview/parent_report_output.h"

#include "logreview/report_output.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace logreview {

namespace {

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

std::vector<std::string> parent_report_header(const report_heading& heading) {
    const std::size_t date_indent = heading.date.size() < 78 ? (78 - heading.date.size()) / 2 : 0;
    return {
        "                       LOG ACTIVITY REPORT FOR PARENTS",
        std::string(date_indent, ' ') + heading.date,
        "  ",
        "  ",
        "STUDENT: " + padded(heading.student, 35) + " INSTRUCTOR: " + heading.teacher,
        "  ",
        "CLASS: " + heading.class_title,
        "  ",
        "  ",
        "         PROGRAM TITLE",
        "    RUN DATE        TASK-TIME                         COMMENTS",
        "                     (HH:MM)                       (FROM PROGRAM)",
        "_____________________________       __________________________________________",
    };
}

void output_parent_report(const report_heading& heading, parent_report& report, bool print_all,
                          char* remembered_choice) {
    if (report.file_handle != 0) {
        long ignored = 0;
        platform::dos_seek(report.file_handle, 0, platform::seek_set, &ignored);
    }
    const std::vector<std::string> header = parent_report_header(heading);
    // Each report of a print-all run stays on the screen a moment.
    toolkit::wait_ticks(36);
    report_text text;
    if (report.in_memory) text.body_lines = report.lines;
    text.body_file = report.in_memory ? 0 : report.file_handle;
    text.header_lines = header;
    text.lines_per_page = parent_report_page_lines;
    text.choice_help = "TOVRPTP1.HLP";
    text.file_name_help = "TOVRPTP2.HLP";
    text.remember_choice = print_all;
    text.remembered_choice = remembered_choice;
    text.document_title = "Log Activity Report for Parents: " + heading.student;
    text.document_subject = "CLASS: " + heading.class_title + ", INSTRUCTOR: " + heading.teacher;
    output_report(text);
}

}  // namespace logreview
