/*
 * Sends one finished line to standard output and hands the outcome to the file problem reporting,
 * which ignores success.
 */
#include "menuupgrade/result_lines.h"

#include "menuupgrade/messages.h"
#include "platform/dos_files.h"

namespace menuupgrade {

namespace {
constexpr int standard_output = 1;
}

void write_result_line(const std::string& line, const char* stream_name) {
    std::string text = line + "\r\n";
    std::size_t written = 0;
    int code = platform::dos_write(standard_output, text.data(), text.size(), &written);
    // A write can succeed with fewer bytes than asked; without this check the cut line would go
    // unreported.
    if (code == platform::dos_ok && written != text.size()) code = platform::short_transfer;
    report_file_problem(code, stream_name);
}

}  // namespace menuupgrade
