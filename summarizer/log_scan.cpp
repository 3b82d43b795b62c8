#include "summarizer/log_scan.h"

#include "formats/commit_record.h"
#include "formats/log_format.h"
#include "summarizer/fold_values.h"
#include "summarizer/run_ledger.h"

namespace summarizer {
namespace {

// Every problem the reader reports but a failing read marks the log damaged.
log_report noted(scanned_log* scan, formats::log_problem problem, int dos_error) {
    if (problem != formats::log_problem::file_error) scan->damaged = true;
    return {problem, dos_error};
}

// A walk over the `size` bytes of a log from `from` on.
struct part_walk {
    scanned_log* scan;
    std::uint32_t from, size;
    int read_error;
};

void note_at_end(void* context, formats::log_problem problem, int dos_error, const std::string&) {
    const auto* walk = static_cast<const part_walk*>(context);
    scanned_block& b = walk->scan->blocks.emplace_back();
    b.walk_end = true;
    b.problem = noted(walk->scan, problem, dos_error);
}

// With `consumed`, the bytes dealt with follow the part's blocks.
void walk_part(const std::vector<std::uint8_t>& bytes, const part_walk& walk, const std::string& file_name,
               std::uint32_t* consumed) {
    scanned_log* scan = walk.scan;
    formats::log_cursor cursor;
    formats::log_start(&cursor, bytes.data() + walk.from, walk.size, walk.read_error, file_name);
    cursor.report = note_at_end;
    cursor.report_context = const_cast<part_walk*>(&walk);
    while (formats::log_next_block(&cursor) == 1) {
        scanned_block& b = scan->blocks.emplace_back();
        b.start = walk.from + static_cast<std::uint32_t>(cursor.block_start);
        b.length = static_cast<std::uint32_t>(cursor.header.block_length);
        b.part_start = walk.from;
        b.part_size = walk.size;
        b.part_read_error = walk.read_error;
        b.header = cursor.header;
        // Only whole run blocks are folded: a summary never holds part of a run.
        int activities = 0;
        if (const std::optional<formats::log_problem> problem = formats::log_check_block(cursor, &activities)) {
            b.problem = noted(scan, *problem, walk.read_error);
            if (*problem != formats::log_problem::tuple_overrun) break;  // the readable log ends here
            if (consumed != nullptr) *consumed = b.start + b.length;
            continue;
        }
        b.program = formats::program_name_of(cursor.header);
        b.minutes = default_minutes(cursor.header, activities);
        if (consumed != nullptr) *consumed = b.start + b.length;
    }
}

}  // namespace

void scan_log(const std::vector<std::uint8_t>& bytes, int read_error, const std::string& file_name,
              const formats::ledger_line* line, scanned_log* scan) {
    *scan = {};
    std::uint32_t from = 0;
    const bool continued = line != nullptr && read_part_unchanged(*line, bytes);
    if (continued) {
        for (const formats::kept_block& k : line->unfolded)
            walk_part(bytes, {scan, k.offset, k.length, 0}, file_name, nullptr);
        from = scan->consumed = line->read_length;
    }
    walk_part(bytes, {scan, from, static_cast<std::uint32_t>(bytes.size() - from), read_error}, file_name,
              &scan->consumed);
    // What could not be read as run blocks is kept with the damaged log; what
    // a failing read left unread stays in the log.
    if (scan->damaged && read_error == 0) scan->consumed = static_cast<std::uint32_t>(bytes.size());
    scan->check = continued && scan->consumed == from ? line->content_check
                                                      : formats::content_check(bytes.data(), scan->consumed);
}

formats::log_cursor block_cursor(const std::vector<std::uint8_t>& bytes, const scanned_block& block) {
    formats::log_cursor cursor;
    cursor.data = bytes.data() + block.part_start;
    cursor.size = block.part_size;
    cursor.read_error = block.part_read_error;
    cursor.block_start = block.start - block.part_start;
    cursor.header = block.header;
    cursor.position = static_cast<std::size_t>(cursor.block_start) + formats::run_header_size;
    return cursor;
}

}  // namespace summarizer
