// Printing or saving a report: the one way every report leaves the screen.
//
// Usage: build a report_text and call output_report when the teacher asks for
// the report to be printed or saved (F3):
//
//     std::vector<std::string> header = {"       MY REPORT", ...};
//     std::vector<std::string> body = ...;       // one entry per line, no line ends
//     logreview::report_text report;
//     report.header_lines = header;              // repeated on every page
//     report.body_lines = body;                  // or report.body_file = handle
//     report.lines_per_page = 60;                // header lines included
//     logreview::output_report(report);
//
// output_report asks "print or save", lays the pages out (the first header
// line gets "Page N" at column 71), prints through LPT1 or writes the text
// file the teacher names, reports its own troubles in message boxes and
// returns when the teacher leaves the choice with Esc. Its own window is
// then still on the screen: the caller redraws its screen afterwards.
//
// A body that lives in a file (body_file, a handle from platform::dos_open or
// dos_create, text lines ended by CR LF) is read from its start; the handle
// stays open and belongs to the caller.
//
// The name typed chooses what the file holds (report_file_kind.h): the
// printed pages as text, the CSV rows, or the pages as a PDF.
//
// Several reports in one run with one question: set remember_choice and point
// remembered_choice at a char that is 0 before the first call. The first call
// asks and stores 'p' or 's' there; each later call prints at once or goes
// straight to the file-name form, and every call returns after one pass.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "logreview/messages.h"
#include "platform/pdf_report.h"

namespace logreview {

struct report_text {
    std::span<const std::string> body_lines;    // ignored when body_file is set
    std::span<const std::string> header_lines;  // the page header
    int body_file = 0;                          // DOS handle of the body; 0: none
    int lines_per_page = 0;                     // header lines included
    const char* choice_help = "TOVRPTP1.HLP";
    const char* file_name_help = "TOVRPTP2.HLP";
    bool remember_choice = false;
    char* remembered_choice = nullptr;  // 0, 'p' or 's'; used with remember_choice
    // The report as CSV rows, without line ends: saved instead of the pages
    // when the file name typed ends in ".CSV" (any case). Empty: never.
    std::span<const std::string> csv_rows;
    // A name ending in ".PDF" (any case) saves the printed pages as a PDF
    // whose title and subject (code page 437) name the report and what it
    // covers, and which ends with the chart page when one is given.
    std::string document_title;
    std::string document_subject;
    const platform::pdf_bar_chart* chart = nullptr;
};

// Always returns 0.
int output_report(const report_text& report);

// LPT1 one character at a time with the BIOS status check: 0, or the status
// byte that made the character fail. A line feed goes out as CR LF.
int printer_put_char(int character);
// Stops at the first failure and returns its status; 0 when all went out.
int printer_put_text(const char* text);

}  // namespace logreview
