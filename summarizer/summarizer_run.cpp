#include "summarizer/summarizer_run.h"

#include <new>
#include <optional>
#include <vector>

#include "formats/commit_record.h"
#include "formats/log_cursor.h"
#include "formats/user_id.h"
#include "platform/bios_clock.h"
#include "platform/dos_files.h"
#include "platform/dos_find.h"
#include "platform/heap.h"
#include "summarizer/fast_store.h"
#include "summarizer/fold_values.h"
#include "summarizer/messages.h"
#include "summarizer/run_commit.h"
#include "summarizer/run_directories.h"
#include "summarizer/run_ledger.h"
#include "summarizer/semaphore_hold.h"
#include "summarizer/summary_io.h"
#include "toolkit/toolkit.h"

namespace summarizer {
namespace {

// Every log stays on screen at least this long.
constexpr std::uint32_t hold_ticks = 36;

int saved_cursor_shape = 0;

void restore_cursor() {
    toolkit::set_cursor_shape((saved_cursor_shape >> 8) & 0xFF, saved_cursor_shape & 0xFF);
    toolkit::show_cursor();
}

// Every problem the reader reports but a failing read marks the log damaged.
void report_and_note(void* context, formats::log_problem problem, int dos_error, const std::string& file_name) {
    if (problem != formats::log_problem::file_error) static_cast<log_outcome*>(context)->damaged = true;
    report_log_problem(nullptr, problem, dos_error, file_name);
}

// Folds the run blocks that the `size` bytes from `from` on hold; `block`
// counts them for the progress box. With `consumed`, the bytes dealt with
// follow the blocks (the part of the log read from `from` to its end).
void fold_blocks(log_outcome* log, summary_store& store, const std::vector<std::uint8_t>& bytes, std::uint32_t from,
                 std::size_t size, int read_error, int& block, std::uint32_t* consumed) {
    const std::string shown = formats::display_name(log->file_name);
    formats::log_cursor cursor;
    formats::log_start(&cursor, bytes.data() + from, size, read_error, log->file_name);
    cursor.report = report_and_note;
    cursor.report_context = log;
    const formats::roster_id student = student_of_log(log->file_name);
    for (; formats::log_next_block(&cursor) == 1; ++block) {
        if (notices_shown()) show_notice(progress_text(shown, block));
        const auto start = from + static_cast<std::uint32_t>(cursor.block_start);
        const auto length = static_cast<std::uint32_t>(cursor.header.block_length);
        // Only whole run blocks are folded: a summary never holds part of a run.
        int activities = 0;
        if (const std::optional<formats::log_problem> problem = formats::log_check_block(cursor, &activities)) {
            report_and_note(log, *problem, read_error, log->file_name);
            if (*problem != formats::log_problem::tuple_overrun) break;  // the readable log ends here
            if (consumed != nullptr) *consumed = start + length;
            continue;
        }
        const std::int16_t minutes = default_minutes(cursor.header, activities);
        const int summary = store.summary_select(formats::program_name_of(cursor.header));
        if (summary >= 0) store.fold_block(&cursor, student, minutes);
        log->blocks.push_back({start, length, summary});
        if (consumed != nullptr) *consumed = start + length;
    }
}

// `bytes` is the buffer the log is read into, the same for every log.
// `line` is the log's line in the ledger of a one-directory run, if any.
void process_log(log_outcome* log, summary_store& store, run_times& times, std::vector<std::uint8_t>& bytes,
                 const formats::ledger_line* line) {
    int read_error = 0;
    const double start = run_clock();
    const int rc = formats::read_log_file(log->path, &bytes, &read_error, &log->stamp);
    const double read_end = run_clock();
    times.reading += read_end - start;
    if (rc != 0) {
        report_file_error(log->file_name, rc);
        return;
    }
    // Cut short by a failing read before the end of what was folded: whether
    // the log is still the one folded cannot be told, so it waits.
    if (line != nullptr && read_error != 0 && bytes.size() < line->read_length) {
        report_file_error(log->file_name, read_error);
        return;
    }
    log->read = true;
    toolkit::wait_ticks(0);  // the clock mark the hold below counts from
    // A log whose folded part is unchanged: the blocks that reached no
    // summary and what was added after that part; any other, whole.
    std::uint32_t from = 0;
    const bool continued = line != nullptr && read_part_unchanged(*line, bytes);
    int block = 1;
    if (continued) {
        for (const formats::kept_block& k : line->unfolded)
            fold_blocks(log, store, bytes, k.offset, k.length, 0, block, nullptr);
        from = log->consumed = line->read_length;
    }
    fold_blocks(log, store, bytes, from, bytes.size() - from, read_error, block, &log->consumed);
    // What could not be read as run blocks is kept with the damaged log; what
    // a failing read left unread stays in the log.
    if (log->damaged && read_error == 0) log->consumed = static_cast<std::uint32_t>(bytes.size());
    const double fold_end = run_clock();
    times.folding += fold_end - read_end;
    log->check = continued && log->consumed == from ? line->content_check
                                                    : formats::content_check(bytes.data(), log->consumed);
    times.reading += run_clock() - fold_end;
    // Every log stays on the screen at least this long after its mark.
    toolkit::wait_ticks(hold_ticks);
}

}  // namespace

int summarize_logs(const std::string& log_parameter, const std::string& summary_parameter,
                   summary_store& store, int patience_ticks, run_times* times) {
    run_times unused;
    run_times& split = times != nullptr ? *times : unused;
    const std::string log_directory = directory_prefix(log_parameter);
    const std::string summary_directory = directory_prefix(summary_parameter);
    std::string native_logs, native_summaries;
    const bool logs_there = named_directory(log_directory, &native_logs);
    if (!named_directory(summary_directory, &native_summaries) || !logs_there) return 2;
    semaphore_hold hold;
    if (hold_summary_directory(summary_directory, patience_ticks, &hold) != 0) return 2;
    if (finish_earlier_run(summary_directory) != 0) return 2;
    // Logs and summaries in one directory (however each is named): the logs
    // stay, and the ledger says what of them was folded.
    const bool one_directory = native_logs == native_summaries;
    run_ledger ledger;
    if (one_directory && load_run_ledger(summary_directory, &ledger) != 0) return 2;
    std::vector<log_outcome> logs;
    platform::find_data found;
    std::vector<std::uint8_t> bytes;
    double start = run_clock();
    int rc = platform::dos_find_first(log_directory + "*.??@", 0, &found);
    split.reading += run_clock() - start;
    while (rc == 0) {
        log_outcome& log = logs.emplace_back();
        log.file_name = found.name;
        // By the directory found above and the name the search gave: each
        // log is one lookup, however the directory was spelled.
        log.path = native_logs + "/" + log.file_name;
        process_log(&log, store, split, bytes, one_directory ? ledger.line_of(log.file_name) : nullptr);
        start = run_clock();
        rc = platform::dos_find_next(&found);
        split.reading += run_clock() - start;
    }
    platform::dos_find_close(&found);
    return commit_run(summary_directory, log_directory, store, logs, one_directory ? &ledger : nullptr, times);
}

namespace {

// Taken back when memory runs out, so that the memory box can still be shown.
void* memory_reserve = nullptr;

void out_of_memory() { abort_out_of_memory(); }

}  // namespace

void abort_out_of_memory() {
    std::set_new_handler(nullptr);
    ::operator delete(memory_reserve);
    memory_reserve = nullptr;
    show_error(out_of_memory_text, false);
    restore_cursor();
    toolkit::exit_program(1);
}

void tovtally_main(int argc, char** argv) {
    toolkit::program_start("tovtally", toolkit::ident_tovtally, false);
    // The run's store grows in a fresh process: its large blocks are kept
    // for reuse rather than mapped anew at every growth.
    platform::keep_heap();
    memory_reserve = ::operator new(1 << 16);
    std::set_new_handler(out_of_memory);
    saved_cursor_shape = toolkit::get_cursor_shape();
    toolkit::hide_cursor();
    if (argc != 3) {
        show_error(parameter_error_text, true);
        restore_cursor();
        toolkit::exit_program(1);
    }
    // The store reads the summaries by the same prefix the run writes them.
    fast_store store(directory_prefix(argv[2]));
    const int code = summarize_logs(argv[1], argv[2], store);
    restore_cursor();
    // Cron tells a good night from a bad one by the code: any problem box
    // the run went on after makes it 2. The program ends here, with the
    // store still in scope: its many blocks go with the process rather than
    // being freed one by one.
    toolkit::exit_program(code == 0 && problems_reported() > 0 ? 2 : code);
}

}  // namespace summarizer
