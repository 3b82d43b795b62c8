// Reading an activity log block by block and tuple by tuple. The cursor
// works over the bytes of the log held in memory; `read_error` says how the
// bytes ended (0: the file ends there; a DOS error code: reading further
// failed). No operation reads beyond the bytes held, whatever the lengths in
// the log claim. Problems are handed to the cursor's `report` function, so
// the program decides how to show them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/log_format.h"
#include "platform/dos_files.h"

namespace formats {

enum class log_problem {
    file_error,        // reading failed with a DOS error
    short_header,      // the log ends inside a run header
    short_tuple,       // the log ends inside a tuple head or tuple data
    bad_block_length,  // a run header's block_length is below 26 (or negative)
    tuple_overrun,     // a tuple runs past its block's end: block_length does not end on a whole tuple
    short_block,       // the log ends at a tuple's end but before its block's end
};

using log_report_fn = void (*)(void* context, log_problem problem, int dos_error,
                               const std::string& file_name);

// The framing of run blocks, the one every reader of logs walks them by: a
// block starts with its block_length, a signed 16-bit word; a length below
// run_header_size frames no block (the next would start at or before it).
inline std::int16_t block_length_at(const std::uint8_t* bytes) {
    return static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
}
constexpr bool frames_block(std::int16_t block_length) {
    return block_length >= static_cast<std::int16_t>(run_header_size);
}

enum class block_frame {
    whole,        // a block held whole in the bytes at hand
    no_length,    // fewer than the two bytes of a block_length
    zero_length,  // a block_length of 0
    bad_length,   // a block_length that frames no block, or a block past the bytes at hand
};

// The block at `bytes`, of which `held` bytes are at hand; *length is its
// block_length when whole.
inline block_frame frame_block(const std::uint8_t* bytes, std::size_t held, std::size_t* length) {
    if (held < 2) return block_frame::no_length;
    const std::int16_t block_length = block_length_at(bytes);
    if (block_length == 0) return block_frame::zero_length;
    if (!frames_block(block_length) || static_cast<std::size_t>(block_length) > held) return block_frame::bad_length;
    *length = static_cast<std::size_t>(block_length);
    return block_frame::whole;
}

struct log_tuple {
    std::uint16_t tuple_id = 0;
    std::uint16_t tuple_length = 0;
    const std::uint8_t* tuple_data = nullptr;  // points into the log's bytes
};

struct log_cursor {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int read_error = 0;
    std::size_t position = 0;  // may lie beyond `size` after skipping
    long block_start = 0;
    run_header header{};
    std::uint16_t tuple_id = 0;
    std::uint16_t tuple_length = 0;
    const std::uint8_t* tuple_data = nullptr;
    std::string file_name;
    bool ended = false;  // no further block can be read
    log_report_fn report = nullptr;
    void* report_context = nullptr;
};

void log_start(log_cursor* cursor, const std::uint8_t* data, std::size_t size, int read_error,
               const std::string& file_name);

// 1 when a further run header was read, 0 at the end of the log or on damage.
int log_next_block(log_cursor* cursor);

// The id of the next tuple with id `wanted_id` in the current block (any id
// when 0), its data in the cursor; 0 when the block or the log ends first or
// on damage.
std::uint16_t log_next_tuple(log_cursor* cursor, std::uint16_t wanted_id);

// Whether a tuple with id `wanted_id` stands in the current attribute run
// (up to the next TUPLE_ACTIVITY). With `found` it receives the tuple and the
// cursor is left as it was; without, the cursor's tuple fields describe the
// tuple found. The position is always restored.
bool log_find_attribute(log_cursor* cursor, std::uint16_t wanted_id, log_tuple* found);

// The attribute run of an activity: the tuples after its TUPLE_ACTIVITY up to
// the next one, the end of the block or a tuple of id 0. The first tuple of
// each name kind counts, as a search for it would find it, and every item
// score with data.
struct log_activity_run {
    log_tuple unit_name, lesson_name, activity_name;  // tuple_data null: none
    int item_scores = 0;
    long item_score_sum = 0;  // their first data bytes
    std::size_t end = 0;      // where the walk stopped: the next tuple's head (the next activity's), or the block's end
};

// Walks the run that starts at `at` (just after a TUPLE_ACTIVITY of the
// current block) in one pass. Meant for a block that log_check_block found
// whole; elsewhere the run ends at the first tuple not wholly held, without
// a report. The cursor is not changed.
void log_walk_activity_run(const log_cursor& cursor, std::size_t at, log_activity_run* run);

// Whether the block whose header was just read holds whole tuples that end
// exactly at its block_length: nothing when it does, else what is wrong
// (file_error when the bytes held end inside it because reading failed).
// The cursor is left as it is. With `activity_count`, a whole block's
// TUPLE_ACTIVITY tuples are counted on the same walk.
std::optional<log_problem> log_check_block(const log_cursor& cursor, int* activity_count = nullptr);

// The number of TUPLE_ACTIVITY tuples from the position to the block's end;
// position and tuple fields are left as they were.
int log_count_activities(log_cursor* cursor);

// Reads a whole log through the DOS file services (opened for reading and
// writing, untranslated). Returns 0 or the DOS error code of the open; a read
// error after some bytes leaves those bytes and the code in `read_error`.
// With `stamp`, it receives the file's stamp as it was read (0 in `serial`
// when it could not be had). A caller reading many logs may pass the same
// vector each time: its storage is used again.
int read_log_file(const std::string& path, std::vector<std::uint8_t>* bytes, int* read_error,
                  platform::file_stamp* stamp = nullptr);

}  // namespace formats
