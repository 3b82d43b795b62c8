// Summary files on disk: their names, reading one into its records, and the
// rewrite through a temporary file that leaves the old or the new summary
// whatever happens in between.
#pragma once

#include <cstdint>
#include <string>

#include "formats/log_cursor.h"
#include "formats/summary_file.h"

namespace summarizer {

// Summary directory + program name + ".SUM" (and ".TMP" for the rewrite).
std::string summary_path_for(const std::string& directory, const std::string& program);
std::string temporary_path_for(const std::string& directory, const std::string& program);

// Whether a program name from a log can name a file inside the summary
// directory (it holds no path separator or drive mark).
bool plain_program_name(const std::string& program);

// Opens the summary for reading and writing, creating it empty when it is
// missing, and reads its records; damage is reported on the way. Returns 0,
// or the DOS error code when the file cannot be opened or created.
int load_summary_file(const std::string& path, formats::summary_contents* contents);

// Writes the summary to the temporary file, flushes it to disk (unless
// `flush` is false) and renames it over the summary. Reports what fails;
// false when the summary file was not replaced.
bool save_summary_file(const std::string& path, const std::string& temporary_path,
                       const formats::summary_contents& contents, bool flush = true);

// Program names are equal without regard to case, up to 8 characters.
std::string program_key(const std::string& program);

// The 10-character student id of a log file name.
formats::roster_id student_of_log(const std::string& file_name);

}  // namespace summarizer
