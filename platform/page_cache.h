// A power cut, for tests: the page cache of the machine (or of the file
// server) modelled over the real files. While the model records, every
// create, truncate, write, rename and delete the file services make is done
// to the real files as always, and also noted as not yet durable. A flush of
// a file makes its data durable; a flush of a directory makes its entries
// (the names created, renamed or deleted in it) durable. The cut rolls the
// files back to what is durable: every name whose change was not flushed
// with its directory is as it was (a rename undone, a created file gone, a
// deleted one back), and every file's data either as flushed (what was
// written since dropped) or as written (kept), as a disk may or may not have
// written it back before the power went.
//
// A test's fault hook (dos_files.h) chooses the moment: it calls
// cut_power, which rolls back and ends the process, at the operation it
// counts to, as a test of a kill does with _Exit.
#pragma once

#include <string>

namespace platform {

enum class cut_writes { dropped, kept };

// A flush the model does not count (a test-only setting, so that a test can
// show what a flush guards): a flush of a file (of a directory when
// `directory`) whose native path ends with `path_end`, the `occurrence`-th
// such flush (from 1) or, with 0, every one.
struct skipped_flush {
    bool directory = false;
    std::string path_end;
    int occurrence = 0;
};

// Starts recording: what the files are now counts as durable. Recording
// again starts afresh.
void start_page_cache(const skipped_flush& skip = {});
void stop_page_cache();
bool page_cache_recording();

// Rolls the files back to their durable state and stops recording.
void roll_back_to_durable(cut_writes writes);

// The power cut: the roll back, then the end of the process with
// `exit_code`, as the power takes the program with it.
[[noreturn]] void cut_power(cut_writes writes, int exit_code);

}  // namespace platform
