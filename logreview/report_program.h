// The report program's run: start-up checks, then the main menu, then the
// closing notice.
#pragma once
#include "toolkit/fatal.h"

#include <cstdint>
#include <memory>

#include "logreview/startup.h"

namespace logreview {

// Returns the exit code.
int run_report_program(int argc, const char* const* argv);

// The start-up checks after the command line: C, D and ID, the teacher's
// name, today's date and the class title from the class item file. Returns
// -1 when the class is ready, else the exit code after the error box.
int prepare_class(startup_info& info);

// What --help shows.
extern const char* const usage_text;

// Who the program is: its name and the identification in its fatal messages.
extern const toolkit::program_identity identity;

}  // namespace logreview
