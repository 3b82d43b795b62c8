#include "summarizer/run_commit.h"

#include <chrono>

#include "formats/fold_ledger.h"
#include "formats/log_cursor.h"
#include "platform/dos_find.h"
#include "platform/dos_names.h"
#include "summarizer/log_finish.h"
#include "summarizer/messages.h"
#include "summarizer/run_ledger.h"
#include "summarizer/summary_io.h"

namespace summarizer {
namespace {

bool exists(const std::string& path) {
    int attributes = 0;
    return platform::dos_get_attributes(path, &attributes) == platform::dos_ok;
}

// The record left in the summary directory; false when there is none. A
// record cut short or failing its check was never committed: it goes.
bool read_record(const std::string& path, formats::commit_record* record) {
    std::vector<std::uint8_t> bytes;
    int read_error = 0;
    if (formats::read_log_file(path, &bytes, &read_error) != 0) return false;
    if (read_error == 0 && formats::decode_commit_record(bytes.data(), bytes.size(), record)) return true;
    if (read_error != 0) {
        report_file_error(path, read_error);
        return false;
    }
    const int rc = platform::dos_delete(path);
    if (rc != platform::dos_ok) report_file_error(path, rc);
    return false;
}

void commit_directory(const std::string& directory) {
    const int rc = platform::dos_commit_directory(directory);
    if (rc != platform::dos_ok) report_file_error(directory, rc);
}

// Steps 3 and 4: puts everything in place. 2 when the record stays.
int apply_record(const std::string& summary_directory, const formats::commit_record& record,
                 run_times* times = nullptr) {
    for (const formats::commit_summary& s : record.summaries) {
        const std::string temporary = summary_directory + s.temporary_name;
        if (!exists(temporary)) continue;  // renamed already
        const int rc = platform::dos_replace(temporary, summary_directory + s.summary_name);
        if (rc != platform::dos_ok) {
            report_file_error(summary_directory + s.summary_name, rc);
            return 2;
        }
    }
    const double logs_start = run_clock();
    bool pending = false;
    for (const formats::commit_log& l : record.logs)
        pending = finish_log(record.log_directory, l) == log_step::pending || pending;
    // The record on the disk lets a rerun redo any of the renames and log
    // steps, so they need be on the disk only before the record goes: one
    // flush of each directory for all of them.
    if (!record.logs.empty()) commit_directory(record.log_directory);
    if (!record.summaries.empty()) commit_directory(directory_of(summary_directory));
    int code = 2;
    const std::string path = summary_directory + formats::commit_record_name;
    if (!pending) {
        const int rc = platform::dos_delete(path);
        if (rc == platform::dos_ok) {
            commit_directory(directory_of(summary_directory));
            code = 0;
        } else {
            report_file_error(path, rc);
        }
    }
    if (times != nullptr) times->deleting += run_clock() - logs_start;
    return code;
}

// A ".TMP" beside a ".SUM", and the ledger's temporary, are what a run that
// stopped before its commit record left; nothing else is touched.
void remove_unfinished_temporaries(const std::string& summary_directory) {
    const std::string ledger = summary_directory + formats::fold_ledger_temporary_name;
    if (exists(ledger)) {
        const int rc = platform::dos_delete(ledger);
        if (rc != platform::dos_ok) report_file_error(ledger, rc);
    }
    std::vector<std::string> names;
    platform::find_data found;
    for (int rc = platform::dos_find_first(summary_directory + "*.TMP", 0, &found); rc == 0;
         rc = platform::dos_find_next(&found))
        names.push_back(found.name);
    platform::dos_find_close(&found);
    for (const std::string& name : names) {
        const std::string base = name.substr(0, name.find('.'));
        if (!exists(summary_directory + base + ".SUM")) continue;
        const int rc = platform::dos_delete(summary_directory + name);
        if (rc != platform::dos_ok) report_file_error(summary_directory + name, rc);
    }
}

// What becomes of a log; false when it stays as it is.
bool log_entry(const log_outcome& log, const std::vector<bool>& reached, formats::commit_log* entry) {
    if (!log.read) return false;
    *entry = {};
    entry->name = log.file_name;
    entry->read_length = log.consumed;
    entry->device = log.stamp.device;
    entry->serial = log.stamp.serial;
    entry->modified_ns = log.stamp.modified_ns;
    entry->content_check = log.check;
    entry->archive = log.damaged;
    std::uint32_t covered = 0;  // bytes from 0 on that stay as they are
    for (const block_outcome& b : log.blocks) {
        if (b.summary >= 0 && reached[static_cast<std::size_t>(b.summary)]) continue;
        if (b.offset == covered) covered += b.length;
        entry->kept.push_back({b.offset, b.length});
    }
    // Nothing reached a summary and nothing is damaged: the log stays whole.
    const bool unchanged = !log.damaged && covered == log.consumed && log.stamp.size != 0;
    if (unchanged) return false;
    if (entry->archive) {
        platform::file_stamp kept;
        if (platform::dos_file_stamp(with_last_character(log.path, '!'), &kept) == platform::dos_ok)
            entry->archive_length = kept.size;
    }
    return true;
}

// Abandons the commit: the temporaries go, nothing else changes.
int abandon(const std::string& summary_directory, const formats::commit_record& record) {
    for (const formats::commit_summary& s : record.summaries)
        platform::dos_delete(summary_directory + s.temporary_name);
    return 2;
}

// Steps 2 to 4 once the temporaries are written.
int commit(const std::string& summary_directory, const formats::commit_record& record, run_times* times) {
    const std::string path = summary_directory + formats::commit_record_name;
    if (write_whole_file(path, formats::encode_commit_record(record)) != write_result::written) {
        platform::dos_delete(path);
        return abandon(summary_directory, record);
    }
    commit_directory(directory_of(summary_directory));
    return apply_record(summary_directory, record, times);
}

}  // namespace

double run_clock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int finish_earlier_run(const std::string& summary_directory) {
    formats::commit_record record;
    if (read_record(summary_directory + formats::commit_record_name, &record) &&
        apply_record(summary_directory, record) != 0)
        return 2;
    remove_unfinished_temporaries(summary_directory);
    return 0;
}

int commit_run(const std::string& summary_directory, const std::string& log_directory, summary_store& store,
               const std::vector<log_outcome>& logs, const run_ledger* ledger, run_times* times) {
    const double start = run_clock();
    const double deleting_before = times != nullptr ? times->deleting : 0;
    formats::commit_record record;
    std::vector<bool> reached(static_cast<std::size_t>(store.summary_count()), false);
    std::vector<std::uint8_t> bytes;
    std::vector<int> written_summaries;
    std::vector<std::string> written_paths;  // the temporaries as written
    for (int n = 0; n < store.summary_count(); ++n) {
        if (!store.summary_bytes(n, &bytes)) continue;
        const std::string program = store.summary_program(n);
        const std::string temporary = temporary_path_for(summary_directory, program);
        const write_result written = write_whole_file(temporary, bytes, flush_timing::later);
        if (written == write_result::disk_full) {
            platform::dos_delete(temporary);
            return abandon(summary_directory, record);
        }
        if (written == write_result::failed) {
            platform::dos_delete(temporary);
            continue;
        }
        record.summaries.push_back({std::string(platform::last_component(temporary)),
                                    std::string(platform::last_component(summary_path_for(summary_directory, program)))});
        written_summaries.push_back(n);
        written_paths.push_back(temporary);
    }
    // All of them written first and then waited for: the disk takes them in
    // one go. Only what is on the disk goes into the record.
    std::vector<formats::commit_summary> flushed;
    for (std::size_t k = 0; k < written_summaries.size(); ++k) {
        const std::string& temporary = written_paths[k];
        if (!flush_written_file(temporary)) {
            platform::dos_delete(temporary);
            continue;
        }
        flushed.push_back(record.summaries[k]);
        reached[static_cast<std::size_t>(written_summaries[k])] = true;
    }
    record.summaries = std::move(flushed);
    std::vector<std::string> left_whole;  // logs none of whose blocks reached a summary
    std::vector<std::uint8_t> next_ledger;
    if (ledger != nullptr) {
        // Summaries committed without the ledger would be folded into again.
        if (ledger_after_run(*ledger, logs, reached, &next_ledger)) {
            const std::string temporary = summary_directory + formats::fold_ledger_temporary_name;
            if (write_whole_file(temporary, next_ledger) != write_result::written) {
                platform::dos_delete(temporary);
                return abandon(summary_directory, record);
            }
            record.summaries.push_back({formats::fold_ledger_temporary_name, formats::fold_ledger_name});
        }
    } else if (platform::dos_native_directory(directory_of(log_directory), &record.log_directory) == 0) {
        formats::commit_log entry;
        for (const log_outcome& log : logs) {
            if (log_entry(log, reached, &entry))
                record.logs.push_back(std::move(entry));
            else if (!log.blocks.empty())
                left_whole.push_back(log.file_name);
        }
    }
    int code = 0;
    if (!record.summaries.empty() || !record.logs.empty()) code = commit(summary_directory, record, times);
    if (code == 0)
        for (const std::string& name : left_whole) show_error(log_kept_text(name), true);
    if (times != nullptr) times->writing += run_clock() - start - (times->deleting - deleting_before);
    return code;
}

}  // namespace summarizer
