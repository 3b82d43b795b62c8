// The program's messages: file problems, in teletype lines on the screen
// waited on with a key, other problems and the progress lines.
#pragma once

#include <string>
#include <vector>

#include "platform/dos_errors.h"

namespace menuupgrade {

// The text for a DOS error code (or platform::short_transfer, reported as a
// full disk) and a file name; empty for code 0.
std::string file_problem_text(int code, const std::string& name);

// Shows the text, asks for a key and waits for it; code 0 shows nothing.
// Without a screen (batch mode) the text is one line on standard error and
// nothing is asked.
void report_file_problem(int code, const std::string& name);

// A file problem kept back, to be shown later.
struct held_problem {
    int code;
    std::string name;
};
using held_problems = std::vector<held_problem>;

// While a hold lives, report_file_problem keeps the problems in its list
// instead of showing them. The run rebuilds menus in batches and shows each
// menu's problems in the menu's turn (show_held_problems), as if the menus
// had been rebuilt one after another.
class problem_hold {
public:
    explicit problem_hold(held_problems* list);
    ~problem_hold();
    problem_hold(const problem_hold&) = delete;
    problem_hold& operator=(const problem_hold&) = delete;

private:
    held_problems* outer_;
};

// Shows the problems, in their order, as report_file_problem does.
void show_held_problems(const held_problems& problems);

// A problem line of the run (a template that did not load, ...): a teletype
// line on the screen; without one, a line on standard error with the
// program's name.
void report_problem(const std::string& text);

// A progress line ("Please Wait ... "): on the screen only.
void report_progress(const std::string& text);

// A menu that could not be upgraded or created, whether or not a problem
// told why (an old menu with more items than slots tells nothing).
void count_failed_menu();

// The problems shown so far and the menus counted as failed: cron tells a
// run that met any of them by its exit code.
int problems_reported();

}  // namespace menuupgrade
