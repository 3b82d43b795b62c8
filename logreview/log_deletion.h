// The deletion pass of the parent activity report: every student marked
// with Del is asked about in turn, and a confirmed log is deleted from the
// data directory under the network semaphore named after the log file.
#pragma once

#include "logreview/class_selection.h"

namespace logreview {

// Returns 0, or 1 after the error box of a log that is there and could not
// be deleted; a log already gone counts as deleted.
int deletion_pass(const startup_info& info, const class_lists& lists, review_marks& marks);

// Deletes the log at `path` while holding the semaphore `name` (the file
// name); the semaphore's own troubles do not stop the deletion. Returns 0 or
// the DOS error code of the deletion.
int delete_log(const std::string& path, const std::string& name);

}  // namespace logreview
