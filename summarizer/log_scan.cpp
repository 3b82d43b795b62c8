#include "summarizer/log_scan.h"

#include "formats/commit_record.h"
#include "formats/log_format.h"
#include "summarizer/fold_values.h"

namespace summarizer {
namespace {

// Every problem the reader reports but a failing read marks the log damaged.
log_report noted(scanned_log* scan, formats::log_problem problem, int dos_error) {
    if (problem != formats::log_problem::file_error) scan->damaged = true;
    return {problem, dos_error};
}

void note_at_end(void* context, formats::log_problem problem, int dos_error, const std::string&) {
    auto* scan = static_cast<scanned_log*>(context);
    scan->end_reports.push_back(noted(scan, problem, dos_error));
}

}  // namespace

void scan_log(const std::vector<std::uint8_t>& bytes, int read_error, const std::string& file_name,
              scanned_log* scan) {
    *scan = {};
    formats::log_cursor cursor;
    formats::log_start(&cursor, bytes.data(), bytes.size(), read_error, file_name);
    cursor.report = note_at_end;
    cursor.report_context = scan;
    while (formats::log_next_block(&cursor) == 1) {
        scanned_block& b = scan->blocks.emplace_back();
        b.start = static_cast<std::uint32_t>(cursor.block_start);
        b.length = static_cast<std::uint32_t>(cursor.header.block_length);
        b.header = cursor.header;
        // Only whole run blocks are folded: a summary never holds part of a run.
        int activities = 0;
        if (const std::optional<formats::log_problem> problem = formats::log_check_block(cursor, &activities)) {
            b.problem = noted(scan, *problem, read_error);
            if (*problem != formats::log_problem::tuple_overrun) break;  // the readable log ends here
            scan->consumed = b.start + b.length;
            continue;
        }
        b.program = formats::program_name_of(cursor.header);
        b.minutes = default_minutes(cursor.header, activities);
        scan->consumed = b.start + b.length;
    }
    // What could not be read as run blocks is kept with the damaged log; what
    // a failing read left unread stays in the log.
    if (scan->damaged && read_error == 0) scan->consumed = static_cast<std::uint32_t>(bytes.size());
    scan->check = formats::content_check(bytes.data(), scan->consumed);
}

formats::log_cursor block_cursor(const std::vector<std::uint8_t>& bytes, int read_error, const scanned_block& block) {
    formats::log_cursor cursor;
    cursor.data = bytes.data();
    cursor.size = bytes.size();
    cursor.read_error = read_error;
    cursor.block_start = block.start;
    cursor.header = block.header;
    cursor.position = block.start + formats::run_header_size;
    return cursor;
}

}  // namespace summarizer
