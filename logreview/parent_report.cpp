/*
 * Collects report lines in a table and moves them in batches to a temporary file when the table is
 * full. Lines go in through add_report_line until finish_report ends the building;
 * discard_report_file comes last. The file outlives its handle, so file_created, not file_handle,
 * tells whether there is something to delete.
 */
#include "logreview/parent_report.h"

#include "platform/dos_files.h"
#include "platform/temporary_files.h"

namespace logreview {

bool write_report_lines(parent_report& report) {
    if (!report.file_created) {
        int handle = 0;
        if (platform::dos_create_temporary("tovreprt-", false, &handle, &report.file_path) != 0) {
            report.file_error = report_file_error::create;
            return false;
        }
        report.file_handle = handle;
        report.file_created = true;
    }
    // One write per batch: the lines with their line ends.
    std::string batch;
    for (const std::string& line : report.lines) {
        batch += line;
        batch += "\r\n";
    }
    report.lines.clear();
    std::size_t written = 0;
    if (platform::dos_write(report.file_handle, batch.data(), batch.size(), &written) != 0 ||
        written != batch.size()) {
        report.file_error = report_file_error::write;
        return false;
    }
    return true;
}

bool add_report_line(parent_report& report, std::string line) {
    // Of 1500 lines, the 1000th call writes the first 999, and the other 501 wait for
    // finish_report.
    if (report.lines.size() >= report_table_lines) {
        report.in_memory = false;
        if (!write_report_lines(report)) return false;
    }
    report.lines.push_back(std::move(line));
    return true;
}

bool finish_report(parent_report& report) {
    if (report.in_memory) return true;
    // The result is kept so that the file is closed even when the last write fails.
    bool ok = report.lines.empty() || write_report_lines(report);
    if (report.file_handle != 0) {
        platform::dos_close(report.file_handle);
        report.file_handle = 0;
    }
    return ok;
}

int discard_report_file(parent_report& report) {
    if (report.file_handle != 0) {
        platform::dos_close(report.file_handle);
        report.file_handle = 0;
    }
    if (!report.file_created) return 0;
    // Cleared before the removal, so a second call returns 0 without trying again.
    report.file_created = false;
    return platform::dos_remove_temporary(report.file_path);
}

}  // namespace logreview
