// The end of a run as one transaction, the way databases commit several
// files at once (a redo journal):
//
//  1. every changed summary is written to its ".TMP" file and flushed;
//  2. the commit record (formats/commit_record.h) is written in the summary
//     directory and flushed with its directory: from here on the run counts
//     as done;
//  3. each ".TMP" is renamed over its summary, then each log is deleted, cut
//     to the run blocks that did not reach a summary, or (when damaged) kept
//     under its "!" name, under the log's own semaphore;
//  4. the record is removed.
//
// A run that finds a record finishes it first, each step skipped where it
// was done already; a ".TMP" beside a ".SUM" (or the ledger's temporary)
// without a record belongs to a run that stopped before step 2 and is
// removed. With one directory for logs and summaries the ledger
// (run_ledger.h) is one more file of step 1, renamed in step 3. A write that stores fewer
// bytes than asked (full disk) before step 2 abandons the commit: no summary
// is replaced and no log touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/commit_record.h"
#include "platform/dos_files.h"
#include "summarizer/summary_store.h"

namespace summarizer {

// One run block of a log and the summary it was folded into (-1: none, so it
// stays in the log).
struct block_outcome {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    int summary = -1;
};

// Where a run's time went, in seconds: listing and reading the logs (and
// taking the check value of what was read), folding them, writing and
// flushing the summaries and the commit record and renaming the summaries,
// and putting the logs in place (deleting, cutting or keeping them) and
// removing the record.
struct run_times {
    double reading = 0, folding = 0, writing = 0, deleting = 0;
};

// A log as the run read it.
struct log_outcome {
    std::string file_name;
    std::string path;
    bool read = false;         // opened and read (its stamp and check are known)
    bool damaged = false;      // some of it could not be taken as whole run blocks
    std::uint32_t consumed = 0;  // bytes the run has dealt with; any after them stay
    platform::file_stamp stamp;
    std::uint64_t check = 0;   // formats::content_check of the first `consumed` bytes
    std::vector<block_outcome> blocks;
};

// Finishes the commit a stopped run left in the summary directory, if any,
// and removes an unfinished run's temporaries. 0, or 2 when a record stays
// because it could not be finished (after the box saying why).
int finish_earlier_run(const std::string& summary_directory);

struct run_ledger;

// Commits the run: the summaries of the store and, with two directories
// (`ledger` null), what becomes of each log; with one directory (`ledger`
// the one read at the start) the logs stay and the new ledger is committed
// with the summaries. 0, or 2 when a problem box was shown that leaves
// something undone (the disk filled up, or the ledger could not be written:
// nothing was changed). The time taken is added to `times` when given.
int commit_run(const std::string& summary_directory, const std::string& log_directory,
               summary_store& store, const std::vector<log_outcome>& logs, const run_ledger* ledger,
               run_times* times = nullptr);

// Seconds on a steady clock, for run_times.
double run_clock();

}  // namespace summarizer
