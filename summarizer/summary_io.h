// Summary files on disk: their names, reading one into its records, and the
// rewrite through a temporary file that leaves the old or the new summary
// whatever happens in between.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/log_cursor.h"
#include "formats/summary_file.h"

namespace summarizer {

// The directory a path prefix puts its files in ("." for a bare name).
std::string directory_of(const std::string& prefix);

// Summary directory + program name + ".SUM" (and ".TMP" for the rewrite).
std::string summary_path_for(const std::string& directory, const std::string& program);
std::string temporary_path_for(const std::string& directory, const std::string& program);

// 0 when a program name from a log can name a summary file inside the
// summary directory; else the DOS error code of the name (a path separator
// or drive mark, or a name DOS refuses: empty, "*", "CON", ...).
int program_name_error(const std::string& program);

// Opens the summary for reading and writing and reads its records; damage is
// reported on the way. A summary that does not exist yet is empty: its file
// is made only when the run commits. Returns 0, or the DOS error code when
// the file cannot be opened.
int load_summary_file(const std::string& path, formats::summary_contents* contents);

// The bytes of a summary file; false, after its box, when a record is too
// long for its length word.
bool encode_summary(const std::string& path, const formats::summary_contents& contents,
                    std::vector<std::uint8_t>* bytes);

enum class write_result { written, failed, disk_full };

// When write_whole_file waits for the bytes to reach the disk: now, or
// later (it only starts them on their way): the caller that writes several
// files so waits for them all at once, with flush_written_file for each.
enum class flush_timing { now, later };

// Writes bytes to a new file (created or truncated) and flushes them to the
// disk. A DOS error is shown with the file error box; a write that stores
// fewer bytes than asked (full disk) with the disk-full box.
write_result write_whole_file(const std::string& path, const std::vector<std::uint8_t>& bytes,
                              flush_timing flush = flush_timing::now);

// Waits until a file written with flush_timing::later is on the disk; false
// after the file error box.
bool flush_written_file(const std::string& path);

// Program names are equal without regard to case, up to 8 characters.
std::string program_key(const std::string& program);

// The 10-character student id of a log file name.
formats::roster_id student_of_log(const std::string& file_name);

}  // namespace summarizer
