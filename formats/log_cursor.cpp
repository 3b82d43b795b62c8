/*
 * Walks the run blocks of a log held in memory, and the tuples inside each block, without copying
 * tuple data. After log_start, log_next_block moves from header to header and log_next_tuple
 * through the current block; the tuple functions rely on the block_start and header that a
 * successful log_next_block left. The look-ahead functions either restore the cursor or take it as
 * const. Problems met while stepping go to the cursor's report callback, whereas log_check_block
 * returns its finding. read_log_file supplies the bytes and the read error that the cursor starts
 * from.
 */
#include "formats/log_cursor.h"

#include "platform/little_endian.h"
#include "platform/dos_files.h"

namespace formats {
namespace {

// Stored lengths can carry the position beyond the data, where a plain unsigned subtraction would
// wrap to a huge count.
std::size_t available(const log_cursor& c) {
    return c.position < c.size ? c.size - c.position : 0;
}

void report(log_cursor* c, log_problem problem) {
    if (c->report != nullptr)
        c->report(c->report_context, problem, problem == log_problem::file_error ? c->read_error : 0,
                  c->file_name);
}

void clear_tuple(log_cursor* c) {
    c->tuple_id = 0;
    c->tuple_length = 0;
    c->tuple_data = nullptr;
}

// A read of `count` bytes at the position could not be completed.
std::uint16_t short_tuple(log_cursor* c) {
    // A read error explains why the data ends early, so it takes precedence over a short tuple.
    report(c, c->read_error != 0 ? log_problem::file_error : log_problem::short_tuple);
    clear_tuple(c);
    return 0;
}

log_tuple save_tuple(const log_cursor& c) { return {c.tuple_id, c.tuple_length, c.tuple_data}; }

void restore_tuple(log_cursor* c, const log_tuple& t) {
    c->tuple_id = t.tuple_id;
    c->tuple_length = t.tuple_length;
    c->tuple_data = t.tuple_data;
}

}  // namespace

// Keeps only a pointer to the data, and tuples point into it too, so the bytes must stay in place
// while the cursor or its tuples are used. The report callback is left as it was.
void log_start(log_cursor* c, const std::uint8_t* data, std::size_t size, int read_error,
               const std::string& file_name) {
    c->data = data;
    c->size = size;
    c->read_error = read_error;
    c->position = 0;
    c->block_start = 0;
    c->header = {};
    clear_tuple(c);
    c->file_name = file_name;
    c->ended = false;
}

int log_next_block(log_cursor* c) {
    if (c->ended) return 0;
    // Position 0 means that no block was read yet, as each header read moves it on.
    if (c->position == 0) {
        c->block_start = 0;
        c->header.block_length = 0;
    } else {
        // The next start comes from the block's length and not from the position, so a caller may
        // leave tuples unread. A block at 0 with length 31 puts the next one at 31.
        c->block_start += c->header.block_length;
        c->position = static_cast<std::size_t>(c->block_start);
    }
    if (available(*c) < run_header_size) {
        // Makes later calls return 0 at once, without a second report. Data that ends exactly
        // after a block, with no read error, ends quietly.
        c->ended = true;
        if (c->read_error != 0)
            report(c, log_problem::file_error);
        else if (available(*c) > 0)
            report(c, log_problem::short_header);
        return 0;
    }
    c->header = decode_run_header(c->data + c->position);
    c->position += run_header_size;
    clear_tuple(c);
    if (!frames_block(c->header.block_length)) {
        // The next block would start at or before this one: the readable
        // log ends here.
        c->ended = true;
        report(c, log_problem::bad_block_length);
        return 0;
    }
    return 1;
}

// Skips to the next tuple with the wanted id, or takes the very next one when wanted_id is 0.
// Returns 0 at the end of the block and after a short tuple.
std::uint16_t log_next_tuple(log_cursor* c, std::uint16_t wanted_id) {
    // With a read error the call goes on even at the end of the data, so that the error can be
    // reported.
    if (c->position >= c->size && c->read_error == 0) return 0;
    clear_tuple(c);
    const std::size_t block_end =
        static_cast<std::size_t>(c->block_start) + static_cast<std::size_t>(c->header.block_length);
    const std::uint8_t* const data = c->data;
    const std::size_t size = c->size;
    std::size_t at = c->position;
    for (;;) {
        if (at >= block_end) {
            c->position = at;
            return 0;
        }
        // The first test guards the subtraction in the second, since a skipped tuple may have
        // moved `at` past the data.
        if (at >= size || size - at < tuple_head_size) {
            c->position = at;
            return short_tuple(c);
        }
        const std::uint16_t id = platform::get_le16(data + at);
        const std::uint16_t length = platform::get_le16(data + at + 2);
        at += tuple_head_size;
        if (id == wanted_id || wanted_id == 0) {
            c->position = at;
            c->tuple_id = id;
            c->tuple_length = length;
            if (size - at < length) return short_tuple(c);
            c->tuple_data = data + at;
            c->position = at + length;
            return id;
        }
        // Needs no check here: the tests at the top of the loop catch a length that leads out of
        // the block or the data.
        at += length;
    }
}

// Looks ahead for an attribute before the next activity; the position is put back in every case.
// With `found` given, the hit goes there and the current tuple is restored; with null, the hit
// stays as the cursor's current tuple.
bool log_find_attribute(log_cursor* c, std::uint16_t wanted_id, log_tuple* found) {
    const std::size_t position = c->position;
    const log_tuple before = save_tuple(*c);
    bool hit = false;
    for (;;) {
        const std::uint16_t id = log_next_tuple(c, 0);
        // An id of 0 is also what the end of the block returns, so it can't count as a hit.
        if (id == wanted_id && id != 0) {
            hit = true;
            break;
        }
        if (id == TUPLE_ACTIVITY || id == 0) break;
    }
    if (hit && found != nullptr) {
        *found = save_tuple(*c);
        restore_tuple(c, before);
    } else if (!hit) {
        restore_tuple(c, before);
    }
    c->position = position;
    return hit;
}

// Gathers the names and item scores from offset `at` to the next activity in one pass, reporting
// nothing. It also stops at an id of 0 and at a tuple that doesn't fit; run->end is the offset
// where it stopped.
void log_walk_activity_run(const log_cursor& c, std::size_t at, log_activity_run* run) {
    *run = {};
    const std::size_t block_end =
        static_cast<std::size_t>(c.block_start) + static_cast<std::size_t>(c.header.block_length);
    const std::size_t end = block_end < c.size ? block_end : c.size;
    const std::uint8_t* const data = c.data;
    while (at < end && end - at >= tuple_head_size) {
        const std::uint16_t id = platform::get_le16(data + at);
        const std::uint16_t length = platform::get_le16(data + at + 2);
        if (id == TUPLE_ACTIVITY || id == 0 || end - at - tuple_head_size < length) break;
        const log_tuple t{id, length, data + at + tuple_head_size};
        if (id == TUPLE_UNIT_NAME) {
            // The first name wins; later tuples of the same kind are ignored.
            if (run->unit_name.tuple_data == nullptr) run->unit_name = t;
        } else if (id == TUPLE_LESSON_NAME) {
            if (run->lesson_name.tuple_data == nullptr) run->lesson_name = t;
        } else if (id == TUPLE_ACTIVITY_NAME) {
            if (run->activity_name.tuple_data == nullptr) run->activity_name = t;
        } else if (id == TUPLE_ITEM_SCORE && length > 0) {
            // Only the first byte is the score: tuples of 200 and 50 give a count of 2 and a sum
            // of 250.
            ++run->item_scores;
            run->item_score_sum += t.tuple_data[0];
        }
        at += tuple_head_size + length;
    }
    run->end = at;
}

// Checks that the current block's tuples fill it exactly, and returns nothing when they do. The
// count is written only then, and may be null.
std::optional<log_problem> log_check_block(const log_cursor& c, int* activity_count) {
    const std::size_t block_end =
        static_cast<std::size_t>(c.block_start) + static_cast<std::size_t>(c.header.block_length);
    const log_problem cut = c.read_error != 0 ? log_problem::file_error : log_problem::short_tuple;
    std::size_t at = static_cast<std::size_t>(c.block_start) + run_header_size;
    int activities = 0;
    if (block_end <= c.size) {
        // The whole block is held: a tuple is whole when it ends within it.
        while (at < block_end) {
            // Too few bytes for a tuple head: reading one here would run into the next block.
            if (block_end - at < tuple_head_size) return log_problem::tuple_overrun;
            activities += platform::get_le16(c.data + at) == TUPLE_ACTIVITY ? 1 : 0;
            at += tuple_head_size + platform::get_le16(c.data + at + 2);
        }
        // Example: in a block from 0 to 32, a tuple at 26 with length 5 would end at 35.
        if (at > block_end) return log_problem::tuple_overrun;
    }
    while (at < block_end) {
        // Data that ends between two tuples is a short block; inside a tuple it is a short tuple.
        if (at >= c.size) return c.read_error != 0 ? log_problem::file_error : log_problem::short_block;
        if (c.size - at < tuple_head_size || c.size - at - tuple_head_size < platform::get_le16(c.data + at + 2))
            return c.size >= block_end ? log_problem::tuple_overrun : cut;
        if (platform::get_le16(c.data + at) == TUPLE_ACTIVITY) ++activities;
        at += tuple_head_size + platform::get_le16(c.data + at + 2);
        if (at > block_end) return log_problem::tuple_overrun;
    }
    if (activity_count != nullptr) *activity_count = activities;
    return std::nullopt;
}

// Counts from the current position to the end of the block, then puts position and tuple back.
int log_count_activities(log_cursor* c) {
    const std::size_t position = c->position;
    const log_tuple before = save_tuple(*c);
    int count = 0;
    while (log_next_tuple(c, TUPLE_ACTIVITY) != 0) ++count;
    restore_tuple(c, before);
    c->position = position;
    return count;
}

// The result tells only whether the file opened. A failed read still returns 0, with the code in
// *read_error and the bytes read so far kept, which is what log_start takes.
int read_log_file(const std::string& path, std::vector<std::uint8_t>* bytes, int* read_error,
                  platform::file_stamp* stamp) {
    *read_error = 0;
    int handle = -1;
    int rc = platform::dos_open(path, platform::dos_read_write, false, &handle);
    if (rc != 0) {
        bytes->clear();
        return rc;
    }
    long length = 0;
    // The length is only a first guess for the buffer, so failing to get it does no harm. The
    // spare byte added below lets the read that finds the end run without growing, and keeps the
    // doubling from starting at 0.
    if (platform::dos_file_length(handle, &length) != 0 || length < 0) length = 0;
    // Read straight into the buffer, growing it when the file is longer
    // than it was when asked; what it held before is overwritten (only
    // growth is filled with zeros first).
    if (bytes->size() < static_cast<std::size_t>(length) + 1) bytes->resize(static_cast<std::size_t>(length) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes->size()) bytes->resize(bytes->size() * 2);
        std::size_t got = 0;
        rc = platform::dos_read(handle, bytes->data() + filled, bytes->size() - filled, &got);
        if (rc != 0) {
            *read_error = rc;
            break;
        }
        if (got == 0) break;
        filled += got;
    }
    // Cuts off the spare room, including what a reused buffer held beyond this file.
    bytes->resize(filled);
    // Taken from the open handle, so it describes the file that was read even if its name has
    // since changed hands.
    if (stamp != nullptr && platform::dos_handle_stamp(handle, stamp) != 0) *stamp = {};
    platform::dos_close(handle);
    return 0;
}

}  // namespace formats
