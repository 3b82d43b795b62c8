// Inside the report output: the print and save paths behind output_report.
#pragma once

#include <cstdint>
#include <string>

#include "logreview/report_output.h"

namespace logreview {

// How long a "Please wait" notice of the output stays up, in clock ticks.
constexpr std::uint32_t report_notice_ticks = 36;

void print_report(const report_text& report);

// The bytes a print job of the report sends to LPT1 when nothing fails: the
// pages with CR LF line ends and a form feed before each new page, then the
// DC2 that ends condensed print and a last form feed.
std::string print_job_bytes(const report_text& report);

// Writes the report as a text file; 0, or the DOS error code of the first
// failed write or of a failed close (14: a write stopped short). -1: the
// file could not be opened.
int save_report_file(const report_text& report, const std::string& file_name);

}  // namespace logreview
