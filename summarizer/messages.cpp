/*
 * Builds the texts of the boxes a run shows and hands errors and notices to the toolkit to
 * display. The report functions turn a problem code into a text and end in show_error, which
 * counts the problem, shows the box and waits for a key. The functions whose names end in _text
 * only return a string, so showing and counting stay with the caller. Notices take a separate way
 * that neither counts nor waits.
 */
#include "summarizer/messages.h"

#include "platform/dos_errors.h"
#include "platform/session.h"
#include "toolkit/toolkit.h"

namespace summarizer {
namespace {

// Brings its own opening "^b", so a text joined to it must not end with one.
const char* const continue_line = "^bPress any key to continue^b";

// Total for the whole process: show_error raises it and nothing here resets it. It is a plain int
// without a lock, so errors must not be shown from two threads at once.
int problem_count = 0;

// Errors ('E') and notices ('N') both pass here, so every text given to them must use '^' as its
// mark character.
void show(const std::string& text, char kind) {
    toolkit::show_message(text.data(), text.size(), '^', kind);
}

}  // namespace

// This text and the next are complete, with their own key prompts; continue_line must not be added
// to them.
const char* const parameter_error_text =
    "^tParameter Error^tInvalid number of parameters^bPress any key to continue.^b";
const char* const out_of_memory_text =
    "^tInsufficient memory for the program!^tProgram - TOVTALLY.EXE^bPress any key to abort.^b";

// The text does not always identify the code: dos_access_denied and dos_network_access_denied both
// give "Access denied." A code without a case comes back as its digits, so 200 gives "200".
std::string dos_error_text(int code) {
    switch (code) {
        case platform::dos_ok: return "No error.";
        case platform::dos_invalid_function: return "Invalid function number.";
        case platform::dos_file_not_found: return "File not found.";
        case platform::dos_path_not_found: return "Path not found.";
        case platform::dos_too_many_open_files: return "Too many open files.";
        case platform::dos_access_denied: return "Access denied.";
        case platform::dos_invalid_handle: return "Invalid handle.";
        case platform::dos_insufficient_memory: return "Insufficient memory.";
        case platform::dos_invalid_access: return "Invalid access code.";
        case platform::dos_invalid_drive: return "Invalid drive was specified.";
        case platform::dos_remove_current_directory: return "Attempt to remove current directory.";
        case platform::dos_not_same_device: return "Not same device.";
        case platform::dos_no_more_files: return "No more files.";
        case platform::dos_write_protected: return "Attempt to write on write-protected diskette.";
        case platform::dos_drive_not_ready: return "Drive not ready.";
        case platform::dos_data_error: return "Data error (CRC).";
        case platform::dos_seek_error: return "Seek error.";
        case platform::dos_write_fault: return "Write fault.";
        case platform::dos_read_fault: return "Read fault.";
        case platform::dos_general_failure: return "General failure.";
        case platform::dos_sharing_violation: return "Sharing violation.";
        case platform::dos_lock_violation: return "Lock violation.";
        case platform::dos_network_request_not_supported: return "Network request not supported.";
        case platform::dos_network_name_not_found: return "Network name not found.";
        case platform::dos_network_busy: return "Network busy.";
        case platform::dos_network_device_gone: return "Network device no longer exists.";
        case platform::dos_network_name_deleted: return "Network name was deleted.";
        case platform::dos_network_access_denied: return "Access denied.";
        case platform::dos_file_exists: return "File exists.";
        case platform::dos_cannot_make_entry: return "Cannot make directory entry.";
        default: return std::to_string(code);  // every other code, above 88 too
    }
}

// Returns only after the key wait. With `remove` the box is then taken down; without it the box is
// left on the screen for the caller to deal with.
void show_error(const std::string& text, bool remove) {
    ++problem_count;
    show(text, 'E');
    toolkit::wait_key();
    if (remove) toolkit::remove_message();
}

// A running total, not a flag: to learn whether one step reported something, compare the values
// before and after it.
int problems_reported() { return problem_count; }

// Lets a caller skip building a text that show_notice would drop.
bool notices_shown() { return platform::screen_shown(); }

void show_notice(const std::string& text) {
    if (notices_shown()) show(text, 'N');
}

// For a missing file "A" the text becomes "^tFile Error^tFile name - A^nDOS error is: File not
// found.^bPress any key to continue^b". The box stays up after the key.
void report_file_error(const std::string& file_name, int dos_error) {
    show_error("^tFile Error^tFile name - " + file_name + "^nDOS error is: " + dos_error_text(dos_error) +
                   continue_line,
               false);
}

// Has the signature of a log cursor's report callback; the context pointer is not used. Only
// file_error looks at `dos_error`. The switch has no default, so a problem value added later would
// be neither shown nor counted until it gets a case here.
void report_log_problem(void*, formats::log_problem problem, int dos_error, const std::string& file_name) {
    switch (problem) {
        case formats::log_problem::file_error:
            report_file_error(file_name, dos_error);
            break;
        case formats::log_problem::short_header:
            show_error("^tRead Error^tUnable to read complete header from log file: " + file_name + continue_line,
                       false);
            break;
        case formats::log_problem::short_tuple:
            show_error("^tRead Error^tUnable to get touple id and length from file: " + file_name + continue_line,
                       false);
            break;
        case formats::log_problem::bad_block_length:
            show_error("^tRead Error^tInvalid block length in log file: " + file_name + continue_line, false);
            break;
        case formats::log_problem::tuple_overrun:
            show_error("^tRead Error^tTuple runs past the end of its run block in log file: " + file_name +
                           continue_line,
                       false);
            break;
        case formats::log_problem::short_block:
            show_error("^tRead Error^tUnable to read complete run block from log file: " + file_name + continue_line,
                       false);
            break;
    }
}

// The three record problems take their box down after the key, while file_error goes through
// report_file_error, which leaves it up. Here too a new problem value needs its own case.
void report_summary_problem(const std::string& path, formats::summary_problem problem, int dos_error) {
    switch (problem) {
        case formats::summary_problem::file_error:
            report_file_error(path, dos_error);
            break;
        case formats::summary_problem::short_record:
            show_error("^tRead Error^tUnable to read complete record from summary file: " + path + continue_line,
                       true);
            break;
        case formats::summary_problem::unknown_type:
            show_error("^tRecord Type Error^tUnknown type detected in summary file: " + path + continue_line, true);
            break;
        case formats::summary_problem::damaged_record:
            show_error("^tRecord Error^tDamaged record detected in summary file: " + path + continue_line, true);
            break;
    }
}

// No break is put between the name and "Record: "; one appears only if `display_name` ends with
// it. With "A^n" and block 12 the middle reads "A^nRecord: 12".
std::string progress_text(const std::string& display_name, int block) {
    return "^tProcessing log data for:^t" + display_name + "Record: " + std::to_string(block) +
           "^n^nPlease wait...";
}

// finish_held_log shows this only once the cut log has replaced the old one and blocks were kept
// in it.
std::string log_kept_text(const std::string& file_name) {
    return "^tLog File Kept^tLog file not deleted: " + file_name +
           "^nIt keeps the run blocks that did not reach a summary file." + continue_line;
}

// Takes the name the log is kept under, not the log's own: for "NAME@" the caller passes "NAME!".
std::string log_kept_as_text(const std::string& kept_name) {
    return "^tDamaged Log File^tLog file kept as: " + kept_name + continue_line;
}

std::string disk_full_text(const std::string& path) {
    return "^tWrite Error^tDisk full - unable to write complete file: " + path + continue_line;
}

// Ends in dots instead of continue_line, since it asks for no key.
std::string directory_wait_text(const std::string& directory) {
    return "^tPlease wait^tAnother run is folding into:^n" + directory + "^b...^b";
}

// Promises that nothing was changed, as the next text does, so both fit only before the run has
// altered any file.
std::string directory_busy_text(const std::string& directory) {
    return "^tSummary Directory Busy^tAnother run is still folding into:^n" + directory +
           "^nNothing was changed." + continue_line;
}

std::string semaphore_error_text(const std::string& directory) {
    return "^tSemaphore Error^tUnable to open the semaphore that guards:^n" + directory + "^nNothing was changed." +
           continue_line;
}

std::string summary_too_large_text(const std::string& path) {
    return "^tWrite Error^tSummary record too large for file: " + path + continue_line;
}

}  // namespace summarizer
