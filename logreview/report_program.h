// The report program's run: start-up checks, then the main menu, then the
// closing notice.
#pragma once
#include "toolkit/fatal.h"

namespace logreview {

// Returns the exit code.
int run_report_program(int argc, const char* const* argv);

// What --help shows.
extern const char* const usage_text;

// Who the program is: its name and the identification in its fatal messages.
extern const toolkit::program_identity identity;

}  // namespace logreview
