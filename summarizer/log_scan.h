// The walk over a log read into memory that decides what the run does with
// it, done apart from the run's messages so that it can go on beside the
// reading of the next logs: each run block's place, header and program and
// whether it is whole, the problems to report and in which order, how much
// of the log the run deals with and the check value of those bytes. The
// run then acts on it in order (summarizer_run.cpp): the same messages at
// the same moments as when it walked the log itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/fold_ledger.h"
#include "formats/log_cursor.h"

namespace summarizer {

struct log_report {
    formats::log_problem problem;
    int dos_error;
};

// A run block the walk came to, or (`walk_end`) a problem reported where a
// walk over a part of the log ended.
struct scanned_block {
    bool walk_end = false;
    std::uint32_t start = 0, length = 0;  // in the log
    // The part of the log walked: where it starts, its size and the error
    // of a read that cut it short (0 for none).
    std::uint32_t part_start = 0, part_size = 0;
    int part_read_error = 0;
    formats::run_header header{};
    std::string program;                // the header's program name
    std::optional<log_report> problem;  // not whole: reported, not folded
    std::int16_t minutes = 0;           // credited to an activity that gives none
};

struct scanned_log {
    std::vector<scanned_block> blocks;  // in the order the run acts on them
    bool damaged = false;
    std::uint32_t consumed = 0;
    std::uint64_t check = 0;  // formats::content_check of the first `consumed` bytes
};

// Walks a log's bytes (`read_error`: the error a read that stopped short
// gave, else 0). With the log's `line` in the ledger of a one-directory
// run, a log whose folded part is unchanged is walked in its blocks that
// reached no summary and what was added after that part; any other, whole.
void scan_log(const std::vector<std::uint8_t>& bytes, int read_error, const std::string& file_name,
              const formats::ledger_line* line, scanned_log* scan);

// A cursor at the start of the block's tuples, as the walk left it after
// its header, for folding the block.
formats::log_cursor block_cursor(const std::vector<std::uint8_t>& bytes, const scanned_block& block);

}  // namespace summarizer
