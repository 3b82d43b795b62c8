// The fold ledger of a run whose logs and summaries share one directory
// (formats/fold_ledger.h): the logs stay there, so the ledger says what of
// each was folded already. A log whose bytes read are still its first bytes
// is continued: the run folds the blocks that reached no summary and what
// was added after them. Any other log is folded whole. The new ledger is
// written in the run's commit, so it always matches the summaries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/fold_ledger.h"
#include "summarizer/run_commit.h"

namespace summarizer {

struct run_ledger {
    formats::fold_ledger ledger;
    std::vector<std::uint8_t> bytes;  // as on the disk; empty when there is none
    // The line of a log; null when it has none.
    const formats::ledger_line* line_of(const std::string& file_name) const;
};

// Reads the ledger of the directory (a missing one is empty). 0, or 2 after
// the file error box when it cannot be read or fails its check: folding
// without it would count every log again, so the run stops before anything
// is touched.
int load_run_ledger(const std::string& directory, run_ledger* ledger);

// Whether a log still starts with the bytes its line says were read.
bool read_part_unchanged(const formats::ledger_line& line, const std::vector<std::uint8_t>& bytes);

// The ledger after the run: a line per log found (a log that could not be
// read keeps its old line; a log that is gone has none), and `reached[n]`
// whether summary n is committed. False when it is the ledger on the disk
// (or there is none and no line), so that nothing need be written.
bool ledger_after_run(const run_ledger& before, const std::vector<log_outcome>& logs,
                      const std::vector<bool>& reached, std::vector<std::uint8_t>* bytes);

}  // namespace summarizer
