/*
 * Takes a log through read_chunk, trim_chunk and next_block in that order, and hands the dates of
 * each block to the filter. The first match or damaged block ends the scan, so blocks behind it
 * are not looked at.
 */
#include "logreview/log_scan.h"

namespace logreview {

log_status scan_log(log_reader& reader, bool all_activity, const period_filter& in_period,
                    int* read_error) {
    *read_error = 0;
    if (all_activity) return log_has_run;
    long taken = 0;
    while (taken < reader.size) {
        int rc = read_chunk(reader);
        if (rc == 0) rc = trim_chunk(reader);
        if (rc != 0) {
            *read_error = rc;
            return log_no_run;
        }
        // An empty chunk adds nothing to taken, so without this exit the outer loop would not end.
        if (reader.chunk_length == 0) break;  // the file ended early
        taken += static_cast<long>(reader.chunk_length);
        for (;;) {
            formats::run_header header{};
            const std::uint8_t* block = nullptr;
            const block_step step = next_block(reader, &header, &block);
            if (step == block_step::chunk_end) break;
            if (step != block_step::block) return log_damaged;
            if (in_period(dates_of(header))) return log_has_run;
        }
    }
    return log_no_run;
}

}  // namespace logreview
