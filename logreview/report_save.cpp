// Saving a report to a file: the printed pages as text without form feeds,
// the CSV rows a report offers, the printed pages as a PDF, or its data as
// a spreadsheet, JSON or a web page, as the file name asks. The file is
// written beside its target and put in its place only once it is whole, so
// that a failed save (a full disk) leaves an older file as it was.
#include <cstring>

#include "logreview/page_layout.h"
#include "logreview/report_file_kind.h"
#include "logreview/report_output_internal.h"
#include "platform/bios_clock.h"
#include "platform/dos_files.h"
#include "platform/file_replacement.h"
#include "platform/pdf_report.h"
#include "platform/report_document.h"
#include "toolkit/toolkit.h"

namespace logreview {

using namespace toolkit;

namespace {

const char saving_notice[] = "Please wait ...  The file is being saved.";

constexpr std::size_t sink_buffer_size = 65536;

// Writes in text mode (each line feed as CR LF), in blocks of up to 64 KB
// rather than a write a line; keeps the first error.
class file_sink : public page_sink {
public:
    explicit file_sink(int handle) : handle_(handle) {}
    bool put_text(std::string_view text, bool line_end) override {
        if (error_ != 0) return false;
        pending_.append(text);
        if (line_end) pending_ += '\n';
        return pending_.size() < sink_buffer_size || write_pending();
    }
    // A saved file marks a new page only by the repeated header.
    bool new_sheet() override { return true; }
    // The first error, once what is still held has been written.
    int error() {
        if (error_ == 0) write_pending();
        return error_;
    }

private:
    int handle_;
    int error_ = 0;
    std::string pending_;

    bool write_pending() {
        std::size_t written = 0;
        const int rc = pending_.empty() ? 0 : platform::dos_write(handle_, pending_.data(), pending_.size(), &written);
        const bool whole = rc == 0 && written == pending_.size();
        pending_.clear();
        if (!whole) error_ = rc != 0 ? rc : platform::short_transfer;
        return whole;
    }
};

}  // namespace

int save_report_file(const report_text& report, const std::string& file_name) {
    const report_file_kind kind = report_file_kind_of(file_name, offers_of(report));
    const bool text = kind == report_file_kind::pages || kind == report_file_kind::csv;
    platform::file_replacement file;
    if (file_name.empty() || platform::dos_begin_replacement(file_name, text, &file) != 0) {
        return -1;
    }
    show_message(saving_notice, std::strlen(saving_notice), '^', 'N');
    wait_ticks(0);
    file_sink sink(file.handle);
    int error = 0;
    switch (kind) {
    case report_file_kind::csv:
        // The grid for a spreadsheet: its rows alone, each ended by CR LF.
        for (const std::string& row : report.csv_rows) {
            if (!sink.put_text(row, true)) break;
        }
        break;
    case report_file_kind::pdf: {
        // The pages the printer gets, dated the day of the run so that the
        // same report gives the same file.
        const platform::pdf_report pdf_input{.printer_bytes = print_job_bytes(report),
                                             .title = report.document_title,
                                             .subject = report.document_subject,
                                             .date = platform::get_date(),
                                             .chart = report.chart};
        std::string pdf;
        error = platform::render_pdf(pdf_input, &pdf);
        if (error == 0) sink.put_text(pdf, false);
        break;
    }
    case report_file_kind::xlsx:
    case report_file_kind::json:
    case report_file_kind::html: {
        const platform::report_document document = laid_out_document(report);
        std::string bytes;
        if (kind == report_file_kind::xlsx) {
            error = platform::report_xlsx(document, &bytes);
        } else {
            bytes = kind == report_file_kind::json ? platform::report_json(document) : platform::report_html(document);
        }
        if (error == 0) sink.put_text(bytes, false);
        break;
    }
    case report_file_kind::pages: {
        page_layout layout(report, sink);
        if (layout.start()) {
            for_each_body_line(report, [&](std::string_view text, bool line_end) {
                return layout.body_line(text, line_end);
            });
        }
        if (sink.error() == 0) {
            sink.put_text("", true);  // the file ends with an empty line
        }
        break;
    }
    }
    if (error == 0) error = sink.error();
    // A failed flush, close or rename replaces the error of a write, as a
    // failed close does.
    if (int rc = platform::dos_end_replacement(&file, error == 0); rc != 0) {
        error = rc;
    }
    if (error == 0) {
        wait_ticks(report_notice_ticks);
    }
    remove_message();
    return error;
}

}  // namespace logreview
