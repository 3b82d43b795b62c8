// The program's messages: file problems, in teletype lines on the screen
// waited on with a key, other problems and the progress lines.
#pragma once

#include <string>

#include "platform/dos_errors.h"

namespace menuupgrade {

// The text for a DOS error code (or platform::short_transfer, reported as a
// full disk) and a file name; empty for code 0.
std::string file_problem_text(int code, const std::string& name);

// Shows the text, asks for a key and waits for it; code 0 shows nothing.
// Without a screen (batch mode) the text is one line on standard error and
// nothing is asked.
void report_file_problem(int code, const std::string& name);

// A problem line of the run (a template that did not load, ...): a teletype
// line on the screen; without one, a line on standard error with the
// program's name.
void report_problem(const std::string& text);

// A progress line ("Please Wait ... "): on the screen only.
void report_progress(const std::string& text);

}  // namespace menuupgrade
