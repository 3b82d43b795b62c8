// The report program's command-line mode: every report of the class written
// to files without a screen or a key, through the code that builds and saves
// the reports on screen (tovreprt --export DIR).
#pragma once

namespace logreview {

// Exit codes of an export.
constexpr int export_done = 0;
constexpr int export_parameter_error = 1;  // also a start-up failure
constexpr int export_incomplete = 2;       // a report not read or written, or damaged data

// Runs the export of the command line; returns its exit code.
int run_export(int argc, const char* const* argv);

}  // namespace logreview
