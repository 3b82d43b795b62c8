// One student's parent activity report while it is built and shown: its
// lines in memory, or all but the last batch in the temporary report file
// once the report has grown past what the table holds. The report file is
// the session's own, in the temporary directory: two sessions reviewing
// the same student never share one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace logreview {

// The table holds 999 lines; adding the 1000th writes them to the report
// file and starts the table again.
constexpr std::size_t report_table_lines = 999;

// Columns of the report lines: a title or date line is 37 characters, a
// comment follows it or stands alone after 37 blanks.
constexpr std::size_t comment_column = 37;

enum class report_file_error { none, create, write };

struct parent_report {
    std::vector<std::string> lines;  // report_lines
    bool in_memory = true;
    std::string file_path;           // report_file, once created
    int file_handle = 0;             // 0 when not open
    bool file_created = false;       // the file exists and must be deleted with the report
    report_file_error file_error = report_file_error::none;
};

// Adds a line; at the 1000th line of the table the lines before it go to the
// report file first. False when the report file could not be created or
// written (file_error says which).
bool add_report_line(parent_report& report, std::string line);

// Writes the lines of the table to the report file (created on the first
// write, exclusively, in the temporary directory), each ended by CR LF, and
// empties the table.
bool write_report_lines(parent_report& report);

// Ends the building: a spilled report writes its last batch and closes the
// file.
bool finish_report(parent_report& report);

// Closes the report file if it is open and deletes it if it exists. Returns
// 0 or the DOS error code of the deletion.
int discard_report_file(parent_report& report);

}  // namespace logreview
