// The fold ledger: what the summarizer folded from each log of a directory
// that holds both the logs and the summaries (where the logs stay), so that
// the next run folds only what is new. One line per log: its file name, the
// number of bytes read from its start, the check value of those bytes
// (content_check), and the run blocks inside them that reached no summary,
// which the next run tries again.
//
// Layout (little-endian): "TOVLEDGR", the 32-bit length of the whole file,
// the 32-bit number of lines, each line (name as a 16-bit length and its
// bytes, 32-bit bytes read, 64-bit check value, 32-bit number of blocks,
// each block's 32-bit offset and length), and a 64-bit check_value of
// everything before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/commit_record.h"

namespace formats {

// An 8.3 name that no log, kept log, summary, temporary or other file of the
// system matches; the ledger is written to its temporary and renamed.
constexpr const char* fold_ledger_name = "TOVTALLY.LDG";
constexpr const char* fold_ledger_temporary_name = "TOVTALLY.LDT";

struct ledger_line {
    std::string name;  // file name in the directory
    std::uint32_t read_length = 0;
    std::uint64_t content_check = 0;
    std::vector<kept_block> unfolded;  // inside the bytes read, in order
};

struct fold_ledger {
    std::vector<ledger_line> lines;
};

std::vector<std::uint8_t> encode_fold_ledger(const fold_ledger& ledger);

// False when the bytes are not one whole ledger that passes its check, a
// name is not a plain file name, or a block lies outside its bytes read.
// Never reads past `size`.
bool decode_fold_ledger(const std::uint8_t* data, std::size_t size, fold_ledger* ledger);

}  // namespace formats
