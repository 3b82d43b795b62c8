// The heading texts of the activities-mastered and class summary reports:
// the three lines above the report window, the window's band and column
// header, and the eight header lines of every printed or saved page.
#pragma once

#include <string>
#include <vector>

#include "logreview/summary_reader.h"

namespace logreview {

// Report title, ten blanks, and today's date ("December 21, 1987").
std::string title_line(char report_kind, int year, int month, int day);

// "CLASS: " + class title in 39 columns, a blank, "PROGRAM: " + title; 80
// columns in all.
std::string class_line(const std::string& class_title, const std::string& program_title);

// "UNIT: " number " - " name in 39 columns, a blank, "LESSON: " number " - "
// name; 80 columns in all.
std::string unit_line(const unit_entry& unit, const lesson_entry& lesson);

std::string band_line(char report_kind);

// " STUDENT NAME" ('S': with "AVG.") in 255 columns, each activity's number
// ending above its column; trailing blanks are kept.
std::string column_header_line(char report_kind, const std::vector<activity_entry>& activities);

// The page header: title, empty, class, unit, SI when the column header is
// wider than 80 characters (else empty), band and column header without
// their first character, empty.
std::vector<std::string> print_header(const std::string& title, const std::string& class_text,
                                      const std::string& unit_text, const std::string& band,
                                      const std::string& column_header);

const char* report_title(char report_kind);

// What a PDF of the report names as its subject: "CLASS: ", the class
// title, ", PROGRAM: ", the program title, ", UNIT: ", the unit as the unit
// line shows it, ", LESSON: " and the lesson, without padding.
std::string lesson_subject(const std::string& class_title, const std::string& program_title,
                           const unit_entry& unit, const lesson_entry& lesson);

}  // namespace logreview
