// The period scan of one log during the collection of the class: does the
// log hold a run in the report period, or is it damaged?
#pragma once

#include "logreview/log_reader.h"

namespace logreview {

enum log_status : int {
    log_no_run = 0,      // no run in the period
    log_has_run = 1,     // at least one run in the period
    log_damaged = 2,     // a block_length of 0, below 26 or past the end of the file
};

// Scans the open log chunk by chunk and stops at the first run in the
// period. With `all_activity` the answer is log_has_run without a read.
// A failed read leaves its DOS error code in `*read_error`.
log_status scan_log(log_reader& reader, bool all_activity, const period_filter& in_period,
                    int* read_error);

}  // namespace logreview
