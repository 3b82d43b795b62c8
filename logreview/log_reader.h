// The buffered reader of one activity log: the log is read in chunks of
// 10240 bytes, each trimmed to the run blocks it holds whole, so that every
// block is walked from memory and the next read begins at a block start. A
// block longer than a chunk is read whole into a chunk grown to hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/log_format.h"

namespace logreview {

constexpr std::size_t log_chunk_size = 10240;

struct log_reader {
    int handle = 0;
    std::string path;
    long size = 0;       // file length when opened
    long position = 0;   // file offset of the next read
    std::vector<std::uint8_t> buffer;  // the current chunk
    std::size_t offset = 0;        // place of the next run block in the chunk
    long remaining = 0;            // bytes of the file not yet read
    std::size_t chunk_length = 0;  // bytes of the chunk that hold whole run blocks
};

// Opens reader.path read-only, untranslated, and sets up an empty chunk.
// Returns 0 or the DOS error code; anything but a regular file in the log's
// place is access denied.
int open_log(log_reader& reader);
// Whether open_log's error means that there is no log (rather than one that
// cannot be read).
bool log_missing(int open_error);
// Closes the log; returns 0 or the DOS error code.
int close_log(log_reader& reader);

// Reads the next chunk: as many bytes as the buffer holds, or as remain.
// Returns 0 or the DOS error code of the failed read.
int read_chunk(log_reader& reader);

// Gives back the bytes of the first run block that does not end inside the
// chunk, when bytes remain after it. A first block longer than the chunk is
// read whole instead. Returns 0 or the DOS error code of that read.
int trim_chunk(log_reader& reader);

// What the walk over a chunk's run blocks met.
enum class block_step {
    block,         // a run block, whole inside the chunk
    chunk_end,     // no further block in this chunk
    zero_length,   // a block_length of 0: the log is damaged
    bad_length,    // a block_length below 26, or a block past the end of the file
};

// The next run block of the chunk at reader.offset: its header and bytes
// (header included); the offset moves past it.
block_step next_block(log_reader& reader, formats::run_header* header,
                      const std::uint8_t** block);

// The run's start and end dates as 8-digit texts YYYYMMDD.
struct run_dates {
    char start[9];
    char end[9];
};
run_dates dates_of(const formats::run_header& header);

// Whether a run with these dates belongs to the report period.
using period_filter = std::function<bool(const run_dates& dates)>;

}  // namespace logreview
