// The last step of a commit for one log: under the semaphore named after the
// log's file name (the one the report program takes to delete a log), and
// only when the log still starts with exactly the bytes the run read, the
// log is deleted or cut to the run blocks that stay (with any bytes written
// after the run read it), and a damaged log's bytes go to the end of its "!"
// file. Done twice, the step changes nothing the second time.
#pragma once

#include <string>

#include "formats/commit_record.h"

namespace summarizer {

// done: the step is complete (or was done before, or the log is no longer the
// one the run read); pending: it could not be completed (a full disk, a file
// that could not be written, renamed or deleted), after the box saying why,
// and the commit record must stay so that a later run completes it.
enum class log_step { done, pending };

log_step finish_log(const std::string& log_directory, const formats::commit_log& entry);

// The names beside a log "NAME@": the kept log "NAME!", and the temporaries
// "NAME$" (the cut log) and "NAME%" (the kept log's new content).
std::string with_last_character(const std::string& name, char last);

}  // namespace summarizer
