// A message box in the program's "$" markup that stays until a key is
// pressed and is then removed: the error, warning and damage boxes of the
// parent activity report.
#pragma once

#include <string>

namespace logreview {

// The box of a file that could not be read.
inline constexpr char read_failure_box[] = "$tFILE ERROR$tCould not read file.$b[Esc]=Continue$b";

// `kind` as the message boxes take it: "E" error, "W" warning, "N" notice.
void show_key_box(const std::string& text, char kind);

// The same for a text in "$" markup that holds a name from outside (a file
// or student name): the box is shown with a markup character that the name
// does not hold, so that the name shows as it stands.
void show_naming_box(const std::string& before, const std::string& name, const std::string& after,
                     char kind);

// "Log file for NAME could not be read.": a student's log that is there
// but cannot be read, or is gone.
void show_unreadable_log_box(const std::string& display_name);

// "The log file for NAME is damaged.": a log found damaged while its report
// was built.
void show_damaged_report_box(const std::string& display_name);

}  // namespace logreview
