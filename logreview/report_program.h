// The report program's run: start-up checks, then the main menu, then the
// closing notice.
#pragma once

namespace logreview {

// Returns the exit code.
int run_report_program(int argc, const char* const* argv);

// What --help shows.
extern const char* const usage_text;

}  // namespace logreview
