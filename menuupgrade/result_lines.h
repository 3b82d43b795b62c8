// The result lines of the run on standard output (text mode), one per file.
#pragma once

#include <string>

namespace menuupgrade {

// Writes the line and a line end to standard output; a failing write is
// shown as a file problem of `stream_name`.
void write_result_line(const std::string& line, const char* stream_name);

}  // namespace menuupgrade
