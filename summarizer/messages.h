// The message boxes of the summarizer, written with "^" as markup character:
// file errors with their DOS error texts, damaged logs and summaries, the
// progress notice.
#pragma once

#include <string>

#include "formats/log_cursor.h"
#include "formats/summary_file.h"

namespace summarizer {

// The text the file error box shows for a DOS error code.
std::string dos_error_text(int code);

// Shows "File Error" for the file with the DOS error text and waits for a
// key; the box stays until the next box covers it.
void report_file_error(const std::string& file_name, int dos_error);

// An error box (kind E) that waits for a key; `remove` takes it away after.
void show_error(const std::string& text, bool remove);
// How many error boxes were shown so far: a run that showed one ends with
// exit code 2.
int problems_reported();

// A notice (kind N) that does not wait. Without a screen (batch mode) such
// a notice is never shown, and notices_shown() is false.
void show_notice(const std::string& text);
bool notices_shown();

// Reports a damaged or unreadable log (a formats::log_report_fn).
void report_log_problem(void* context, formats::log_problem problem, int dos_error,
                        const std::string& file_name);

// Reports a damaged or unreadable summary file.
void report_summary_problem(const std::string& summary_path, formats::summary_problem problem,
                            int dos_error);

// The box text that shows block `block` of the log shown as `display_name`.
std::string progress_text(const std::string& display_name, int block);

extern const char* const parameter_error_text;
extern const char* const out_of_memory_text;

// A log left in place because some of its data did not reach its summary.
std::string log_kept_text(const std::string& file_name);
// A damaged log renamed (or appended) to its "!" name.
std::string log_kept_as_text(const std::string& kept_name);
// A write that stored fewer bytes than asked (full disk).
std::string disk_full_text(const std::string& path);
// The notice while another run holds the summary directory, and the error
// when it does not let go in time.
std::string directory_wait_text(const std::string& directory);
std::string directory_busy_text(const std::string& directory);
// The semaphore of the summary directory cannot be opened (TOV_SEMAPHORES).
std::string semaphore_error_text(const std::string& directory);
// A summary record longer than its length word can describe.
std::string summary_too_large_text(const std::string& summary_path);

}  // namespace summarizer
