// Building one student's parent activity report from the runs of the
// student's activity log that fall into the report period: per run a title
// line, a date line with the run date and the time the run took, the
// program's comments and a separator line.
#pragma once

#include <string>

#include "logreview/log_reader.h"
#include "logreview/parent_report.h"

namespace logreview {

enum class build_outcome {
    built,           // the whole log was read
    damaged,         // the log is damaged; the report holds what was built before
    log_not_opened,  // the log could not be opened
    log_not_read,    // a read of the log failed
    report_file,     // the report file could not be created or written
};

// "HH:MM" from the run's start to its end time, ignoring its dates: a
// negative minute count borrows an hour, the hours go round at 24. Out of
// range hour and minute values count as the hours and minutes they hold,
// so the text is always 5 characters with minutes 00 to 59.
std::string task_time_text(int start_hour, int start_minute, int end_hour, int end_minute);

// Reads the log at reader.path and fills `report`. The log is closed again
// before the return.
build_outcome build_report(log_reader& reader, const period_filter& in_period, parent_report& report);

// Builds the lines of one run block (header included) into the report.
// Gives built, damaged (a tuple of length 0 where an activity is looked for)
// or report_file.
build_outcome build_run(const std::uint8_t* block, const formats::run_header& header,
                        parent_report& report);

}  // namespace logreview
