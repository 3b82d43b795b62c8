#include "summarizer/messages.h"

#include <cstdint>
#include <vector>

#include "platform/session.h"
#include "toolkit/toolkit.h"

namespace summarizer {
namespace {

const char* const continue_line = "^bPress any key to continue^b";

std::uint8_t* work_area() {
    static std::vector<std::uint8_t> area(toolkit::work_area_size);
    return area.data();
}

void show(const std::string& text, char kind) {
    toolkit::show_message(text.data(), text.size(), '^', kind, work_area());
}

}  // namespace

const char* const parameter_error_text =
    "^tParameter Error^tInvalid number of parameters^bPress any key to continue.^b";
const char* const out_of_memory_text =
    "^tInsufficient memory for the program!^tProgram - TOVTALLY.EXE^bPress any key to abort.^b";

std::string dos_error_text(int code) {
    switch (code) {
        case 0: return "No error.";
        case 1: return "Invalid function number.";
        case 2: return "File not found.";
        case 3: return "Path not found.";
        case 4: return "Too many open files.";
        case 5: return "Access denied.";
        case 6: return "Invalid handle.";
        case 8: return "Insufficient memory.";
        case 12: return "Invalid access code.";
        case 15: return "Invalid drive was specified.";
        case 16: return "Attempt to remove current directory.";
        case 17: return "Not same device.";
        case 18: return "No more files.";
        case 19: return "Attempt to write on write-protected diskette.";
        case 21: return "Drive not ready.";
        case 23: return "Data error (CRC).";
        case 25: return "Seek error.";
        case 29: return "Write fault.";
        case 30: return "Read fault.";
        case 31: return "General failure.";
        case 32: return "Sharing violation.";
        case 33: return "Lock violation.";
        case 50: return "Network request not supported.";
        case 53: return "Network name not found.";
        case 54: return "Network busy.";
        case 55: return "Network device no longer exists.";
        case 64: return "Network name was deleted.";
        case 65: return "Access denied.";
        case 80: return "File exists.";
        case 82: return "Cannot make directory entry.";
        default: return std::to_string(code);  // every other code, above 88 too
    }
}

void show_error(const std::string& text, bool remove) {
    show(text, 'E');
    toolkit::wait_key();
    if (remove) toolkit::remove_message();
}

bool notices_shown() { return platform::screen_shown(); }

void show_notice(const std::string& text) {
    if (notices_shown()) show(text, 'N');
}

void report_file_error(const std::string& file_name, int dos_error) {
    show_error("^tFile Error^tFile name - " + file_name + "^nDOS error is: " + dos_error_text(dos_error) +
                   continue_line,
               false);
}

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
    }
}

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

std::string progress_text(const std::string& display_name, int block) {
    return "^tProcessing log data for:^t" + display_name + "Record: " + std::to_string(block) +
           "^n^nPlease wait...";
}

std::string log_kept_text(const std::string& file_name) {
    return "^tLog File Kept^tLog file not deleted: " + file_name +
           "^nIts data did not reach every summary file." + continue_line;
}

std::string summary_too_large_text(const std::string& path) {
    return "^tWrite Error^tSummary record too large for file: " + path + continue_line;
}

}  // namespace summarizer
