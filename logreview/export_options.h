// The command line of an export run: tovreprt --export DIR [--period P]
// [--format F,...], besides the data directory and grid marks of an
// interactive run.
#pragma once

#include <string>
#include <vector>

#include "logreview/report_period.h"

namespace logreview {

struct export_request {
    std::string directory;             // DIR, a native or DOS path
    report_period period;              // default: all activity
    std::vector<std::string> formats;  // lower-case extensions, each once; default txt
    std::vector<std::string> positional;  // argv[0], then DATA_DIR and MARKS when given
};

// Whether the command line asks for an export.
bool is_export_run(int argc, const char* const* argv);

// Reads the command line; `today` (YYYYMMDD) fills the dates a period form
// does not ask for. Returns "" or the parameter error as one line.
std::string parse_export_request(int argc, const char* const* argv, const char* today, export_request* request);

// The period of a --period value: all, today, on-or-before:MM/DD/YYYY,
// on-or-after:MM/DD/YYYY, between:MM/DD/YYYY:MM/DD/YYYY; each date as the
// date form takes it (digits, a short field padded with "0"). False for
// another value or a date the form refuses.
bool parse_period(const std::string& text, const char* today, report_period* period);

// Whether a save to a file knows the extension (lower case, no dot).
bool known_format(const std::string& extension);

}  // namespace logreview
