/*
 * Prepares one student's report for output_report: the page header, the body and its page length,
 * and the same heading as named facts for the data formats. output_parent_report puts these
 * together from a heading that student_heading has begun, and hands them on in one call. The body
 * comes from the lines in memory or, for a spilled report, from the open report file.
 */
#include "logreview/parent_report_output.h"

#include "logreview/class_selection.h"
#include "logreview/report_output.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace logreview {

namespace {

std::string padded(std::string text, std::size_t width) {
    // Only lengthens: a longer text is not cut and pushes what follows it to the right.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

std::vector<std::string> parent_report_header(const report_heading& heading) {
    // Centres the date in 78 columns: the 17 characters of "December 22, 2026" get (78 - 17) / 2 =
    // 30 blanks. The size is tested first because the unsigned subtraction would wrap for a longer
    // date.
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

report_text parent_report_text(const report_heading& heading, const std::vector<std::string>& header,
                               parent_report& report) {
    // An earlier reading may have moved the file position; handle 0 means there is no open file to
    // rewind.
    if (report.file_handle != 0) {
        long ignored = 0;
        platform::dos_seek(report.file_handle, 0, platform::seek_set, &ignored);
    }
    report_text text;
    if (report.in_memory) text.body_lines = report.lines;
    text.body_file = report.in_memory ? 0 : report.file_handle;
    text.header_lines = header;
    // The count includes the header, and a page ends after the line that passes 58: 13 + 46 = 59,
    // so each full page holds 46 body lines.
    text.lines_per_page = parent_report_page_lines;
    text.document_title = "Log Activity Report for Parents: " + heading.student;
    text.document_subject = "CLASS: " + heading.class_title + ", INSTRUCTOR: " + heading.teacher;
    return text;
}

platform::report_document parent_report_document(const report_heading& heading) {
    platform::report_document document{.kind = "parent", .title = "LOG ACTIVITY REPORT FOR PARENTS"};
    for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"student", heading.student},
                                     {"class", heading.class_title},
                                     {"teacher", heading.teacher},
                                     {"period", heading.period},
                                     {"run_date", heading.date}}) {
        // The heading is in code page 437, the facts in UTF-8: the byte 0x81 becomes the two bytes
        // C3 BC.
        document.facts.emplace_back(key, platform::cp437_to_utf8(value));
    }
    return document;
}

// Leaves the period unset; review_pass fills it in afterwards. The teacher's name takes the same
// way through student_entry as a roster entry.
report_heading student_heading(const startup_info& info, const std::string& entry) {
    return {
        today_text(info),
        display_name(student_entry(entry)),
        info.class_title,
        display_name(student_entry(std::string(info.teacher_name) + "(")),
    };
}

void output_parent_report(const report_heading& heading, parent_report& report, bool print_all,
                          char* remembered_choice) {
    const std::vector<std::string> header = parent_report_header(heading);
    // Each report of a print-all run stays on the screen a moment.
    toolkit::wait_ticks(36);
    report_text text = parent_report_text(heading, header, report);
    const platform::report_document document = parent_report_document(heading);
    // Only a pointer is stored, so the document must live until output_report returns.
    text.document = &document;
    text.choice_help = "TOVRPTP1.HLP";
    text.file_name_help = "TOVRPTP2.HLP";
    text.remember_choice = print_all;
    // After a print-all call, view_report reads a 0 here as options left with Esc and ends the
    // print-all run.
    text.remembered_choice = remembered_choice;
    output_report(text);
}

}  // namespace logreview
