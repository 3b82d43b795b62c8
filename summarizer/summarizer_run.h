// The summarizer run: every activity log of the log directory, in the order
// the directory search returns them (by name), folded block by block into
// the summaries of the summary directory, with a progress box per block.
// The summaries are written back at the end, and only then are the logs
// deleted (when the two directories differ): a log stays when some of its
// data did not reach a summary file.
#pragma once

#include <string>

#include "summarizer/summary_store.h"

namespace summarizer {

// Both directories are prefixes: they end with "\" (or "/", or a drive's ":").
void summarize_logs(const std::string& log_directory, const std::string& summary_directory,
                    summary_store& store);

// The program: parameters, cursor, the run with the fast store; the exit code.
int tovtally_main(int argc, char** argv);

// Shows the memory box, waits for a key and ends the program with code 1.
[[noreturn]] void abort_out_of_memory();

}  // namespace summarizer
