// Printing a report on LPT1, one character at a time with the printer's
// status checked before each.
#include <cstring>

#include "logreview/page_layout.h"
#include "logreview/report_output_internal.h"
#include "platform/printer.h"
#include "toolkit/toolkit.h"

namespace logreview {

using namespace toolkit;

namespace {

constexpr int line_feed = 10;
constexpr int carriage_return = 13;
constexpr int form_feed = 12;
constexpr int end_condensed = 18;  // DC2: ends the condensed print a header's SI began
// Status bits that stop a character before it is sent, and after it.
constexpr int refused_before = platform::printer_io_error | platform::printer_out_of_paper;
constexpr int refused_after = refused_before | platform::printer_timeout;

const char printing_notice[] = "Please wait ...  The report is being printed.";
const char printer_not_ready[] = "The printer is not ready.$b[Esc]=Continue.$b";

class printer_sink : public page_sink {
public:
    bool put_text(std::string_view text, bool line_end) override {
        for (char c : text) {
            if (printer_put_char(static_cast<unsigned char>(c)) != 0) {
                return false;
            }
        }
        return !line_end || printer_put_char(line_feed) == 0;
    }
    bool new_sheet() override { return printer_put_char(form_feed) == 0; }
};

// The same bytes, kept.
class job_bytes_sink : public page_sink {
public:
    bool put_text(std::string_view text, bool line_end) override {
        bytes += text;
        if (line_end) bytes += "\r\n";
        return true;
    }
    bool new_sheet() override {
        bytes += static_cast<char>(form_feed);
        return true;
    }
    std::string bytes;
};

}  // namespace

int printer_put_char(int character) {
    if (character == line_feed) {
        if (int status = printer_put_char(carriage_return); status != 0) {
            return status;
        }
    }
    int status = platform::printer_status_byte();
    if ((status & refused_before) != 0) {
        return status;
    }
    status = platform::printer_put(static_cast<unsigned char>(character));
    return (status & refused_after) != 0 ? status : 0;
}

int printer_put_text(const char* text) {
    for (; *text != '\0'; ++text) {
        if (int status = printer_put_char(static_cast<unsigned char>(*text)); status != 0) {
            return status;
        }
    }
    return 0;
}

std::string print_job_bytes(const report_text& report) {
    job_bytes_sink sink;
    page_layout layout(report, sink);
    layout.start();
    for_each_body_line(report, [&](std::string_view text, bool line_end) {
        return layout.body_line(text, line_end);
    });
    sink.bytes += static_cast<char>(end_condensed);
    sink.bytes += static_cast<char>(form_feed);
    return sink.bytes;
}

void print_report(const report_text& report) {
    show_message(printing_notice, std::strlen(printing_notice), '^', 'N');
    wait_ticks(0);
    printer_sink sink;
    page_layout layout(report, sink);
    // A refusal in the header skips the rest of it; one in the body ends the
    // printing.
    bool failed = !layout.start();
    if (!for_each_body_line(report, [&](std::string_view text, bool line_end) {
            return layout.body_line(text, line_end);
        })) {
        failed = true;
    }
    printer_put_char(end_condensed);
    printer_put_char(form_feed);
    // The job ends here; a print system that refuses it is a printer that is
    // not ready.
    if (platform::printer_finish() != 0) {
        failed = true;
    }
    if (!failed) {
        wait_ticks(report_notice_ticks);
        remove_message();
        return;
    }
    remove_message();
    show_message(printer_not_ready, std::strlen(printer_not_ready), '$', 'E');
    wait_key();
    remove_message();
}

}  // namespace logreview
