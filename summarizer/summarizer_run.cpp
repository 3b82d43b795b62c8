#include "summarizer/summarizer_run.h"

#include <algorithm>
#include <memory>
#include <mutex>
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
#include "summarizer/fold_workers.h"
#include "summarizer/log_scan.h"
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

// A log read and walked, waiting for the run to act on it in its turn.
struct pending_log {
    std::size_t number = 0;  // among the run's logs
    std::string file_name;   // its own copy: the list of logs grows meanwhile
    const formats::ledger_line* line = nullptr;  // in the ledger of a one-directory run, if any
    int read_rc = 0, read_error = 0;
    std::vector<std::uint8_t> bytes;
    scanned_log scan;
};

void read_log(log_outcome* log, pending_log* pending, run_times& times) {
    const double start = run_clock();
    pending->read_error = 0;
    pending->read_rc = formats::read_log_file(log->path, &pending->bytes, &pending->read_error, &log->stamp);
    times.reading += run_clock() - start;
}

// What the run does with a log once read and walked, in the order of the
// logs: its messages, and its whole blocks folded.
void act_on_log(log_outcome* log, summary_store& store, const pending_log& pending) {
    if (pending.read_rc != 0) {
        report_file_error(log->file_name, pending.read_rc);
        return;
    }
    // Cut short by a failing read before the end of what was folded: whether
    // the log is still the one folded cannot be told, so it waits.
    const formats::ledger_line* line = pending.line;
    if (line != nullptr && pending.read_error != 0 && pending.bytes.size() < line->read_length) {
        report_file_error(log->file_name, pending.read_error);
        return;
    }
    log->read = true;
    toolkit::wait_ticks(0);  // the clock mark the hold below counts from
    const std::string shown = formats::display_name(log->file_name);
    const formats::roster_id student = student_of_log(log->file_name);
    int block = 0;
    log->blocks.reserve(pending.scan.blocks.size());
    for (const scanned_block& b : pending.scan.blocks) {
        if (b.walk_end) {
            report_log_problem(nullptr, b.problem->problem, b.problem->dos_error, log->file_name);
            continue;
        }
        if (notices_shown()) show_notice(progress_text(shown, ++block));
        if (b.problem) {
            report_log_problem(nullptr, b.problem->problem, b.problem->dos_error, log->file_name);
            continue;
        }
        const int summary = store.summary_select(b.program);
        if (summary >= 0) {
            formats::log_cursor cursor = block_cursor(pending.bytes, b);
            store.fold_block(&cursor, student, b.minutes);
        }
        log->blocks.push_back({b.start, b.length, summary});
    }
    log->damaged = pending.scan.damaged;
    log->consumed = pending.scan.consumed;
    log->check = pending.scan.check;
    // Every log stays on the screen at least this long after its mark.
    toolkit::wait_ticks(hold_ticks);
}

// The logs of a run go through three steps at once, each on a batch of
// logs of its own: the run reads a batch, while threads walk the batch read
// before, while the store folds the one before that. Between batches the
// run acts on the walked batch in order. A log's bytes stay as they are
// until the store has folded its batch.
class log_pipeline {
public:
    log_pipeline(std::vector<log_outcome>& logs, summary_store& store, run_times& times, const run_ledger* ledger)
        : logs_(logs), store_(store), times_(times), ledger_(ledger) {
        const int walkers = std::min(2, fold_worker_count());
        if (walkers > 0)
            walkers_ = std::make_unique<fold_workers>(walkers, [this, walkers](int worker) {
                for (std::size_t k = static_cast<std::size_t>(worker); k < walked_.size();
                     k += static_cast<std::size_t>(walkers))
                    walk(walked_[k]);
            });
    }

    void read(std::size_t number) {
        pending_log& p = reading_.emplace_back();
        p.number = number;
        p.file_name = logs_[number].file_name;
        if (ledger_ != nullptr) p.line = ledger_->line_of(p.file_name);
        if (!spare_.empty()) {
            p.bytes = std::move(spare_.back());
            spare_.pop_back();
        }
        read_log(&logs_[number], &p, times_);
        filled_ += p.bytes.size();
        // On the screen each log is shown on its own: read just before.
        if (filled_ >= batch_bytes || notices_shown()) hand_on();
    }

    // Every log read so far is folded when this returns.
    void finish() {
        hand_on();
        hand_on();
        const double start = run_clock();
        store_.finish_folds();
        // The logs' bytes are not needed again: their memory goes back for
        // writing the summaries.
        folded_ = {};
        spare_ = {};
        times_.folding += run_clock() - start;
    }

private:
    static constexpr std::size_t batch_bytes = 256 << 10;

    void walk(pending_log& p) const {
        if (p.read_rc == 0) scan_log(p.bytes, p.read_error, p.file_name, p.line, &p.scan);
    }

    // The batch walked is acted on and goes to the store; the batch read is
    // walked next.
    void hand_on() {
        const double start = run_clock();
        if (walkers_)
            walkers_->wait();
        else
            for (pending_log& p : walked_) walk(p);
        for (pending_log& p : walked_) act_on_log(&logs_[p.number], store_, p);
        store_.start_folds();
        // The store has taken the batch: the one before is folded.
        for (pending_log& p : folded_) spare_.push_back(std::move(p.bytes));
        folded_ = std::move(walked_);
        walked_ = std::move(reading_);
        reading_.clear();
        filled_ = 0;
        if (walkers_) walkers_->start();
        times_.folding += run_clock() - start;
    }

    std::vector<log_outcome>& logs_;
    summary_store& store_;
    run_times& times_;
    const run_ledger* ledger_;
    std::vector<pending_log> reading_, walked_, folded_;
    std::vector<std::vector<std::uint8_t>> spare_;
    std::size_t filled_ = 0;
    std::unique_ptr<fold_workers> walkers_;
};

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
    log_pipeline pipeline(logs, store, split, one_directory ? &ledger : nullptr);
    double start = run_clock();
    int rc = platform::dos_find_first(log_directory + "*.??@", 0, &found);
    split.reading += run_clock() - start;
    while (rc == 0) {
        log_outcome& log = logs.emplace_back();
        log.file_name = found.name;
        // By the directory found above and the name the search gave: each
        // log is one lookup, however the directory was spelled.
        log.path = native_logs + "/" + log.file_name;
        pipeline.read(logs.size() - 1);
        start = run_clock();
        rc = platform::dos_find_next(&found);
        split.reading += run_clock() - start;
    }
    platform::dos_find_close(&found);
    pipeline.finish();
    return commit_run(summary_directory, log_directory, store, logs, one_directory ? &ledger : nullptr, times);
}

namespace {

// Taken back when memory runs out, so that the memory box can still be shown.
void* memory_reserve = nullptr;

void out_of_memory() { abort_out_of_memory(); }

}  // namespace

void abort_out_of_memory() {
    // Folding threads share the handler: the first to run out shows the box
    // and ends the process; any other waits here until it has.
    static std::mutex one_at_a_time;
    one_at_a_time.lock();
    std::set_new_handler(nullptr);
    ::operator delete(memory_reserve);
    memory_reserve = nullptr;
    show_error(out_of_memory_text, false);
    restore_cursor();
    toolkit::exit_program(1);
}

void tovtally_main(int argc, char** argv) {
    toolkit::program_start(identity, false);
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
