// The summarizer run: every activity log of the log directory, in the order
// the directory search returns them (by name), folded block by block into
// the summaries of the summary directory, with a progress box per block.
// The run holds the summary directory from start to end, finishes what a
// stopped run left, and commits its summaries and logs as one transaction
// (run_commit.h): when the two directories differ, each log is deleted once
// all of its run blocks are saved, cut to the blocks that are not, or kept
// under its "!" name when damaged; when they are one directory the logs
// stay and the run folds only what its ledger (run_ledger.h) says is new.
#pragma once

#include <string>

#include "summarizer/run_commit.h"
#include "summarizer/semaphore_hold.h"
#include "summarizer/summary_store.h"
#include "toolkit/fatal.h"

namespace summarizer {

// Each directory is a prefix that ends with "\" (or "/", or a drive's ":"),
// or an existing directory named without it; the store is made with the
// summary directory's directory_prefix (run_directories.h).
// `patience_ticks` is how long to wait for another run that holds the summary
// directory. Returns 0, or 2 when a directory does not exist or the ledger
// of one directory is damaged (reported before anything is touched), the
// run gave up waiting, or it left its work undone after a problem box (a
// full disk). Where the time went is added to
// `times` when given.
int summarize_logs(const std::string& log_directory, const std::string& summary_directory,
                   summary_store& store, int patience_ticks = longest_wait_ticks, run_times* times = nullptr);

// The program: parameters, cursor, the run with the fast store; it ends the
// program with the exit code: 0 when the run met no problem, 2 when it
// showed a problem box (and went on), 1 for the parameters.
[[noreturn]] void tovtally_main(int argc, char** argv);

// What --help shows.
extern const char* const usage_text;

// Who the program is: its name and the identification in its fatal messages.
extern const toolkit::program_identity identity;

// Shows the memory box, waits for a key and ends the program with code 1.
[[noreturn]] void abort_out_of_memory();

}  // namespace summarizer
