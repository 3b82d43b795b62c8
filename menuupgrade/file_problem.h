// The program's message for a file problem, in teletype lines on the screen,
// waited on with a key.
#pragma once

#include <string>

#include "platform/dos_errors.h"

namespace menuupgrade {

// The text for a DOS error code (or platform::short_transfer, reported as a
// full disk) and a file name; empty for code 0.
std::string file_problem_text(int code, const std::string& name);

// Shows the text, asks for a key and waits for it; code 0 shows nothing.
void report_file_problem(int code, const std::string& name);

}  // namespace menuupgrade
