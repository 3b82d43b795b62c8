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

}  // namespace logreview
