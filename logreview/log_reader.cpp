/*
 * Walks an activity log from memory, one chunk at a time. After open_log, the caller repeats
 * read_chunk, trim_chunk and then next_block until the chunk ends, and finishes with close_log.
 * Position and remaining describe the file, offset and chunk_length the buffer; trimming moves
 * both file counters back so that the next read starts at a block boundary. Damaged lengths are
 * left in the chunk for next_block to report.
 */
#include "logreview/log_reader.h"

#include <cstdio>

#include "formats/log_cursor.h"
#include "platform/dos_files.h"

namespace logreview {

int open_log(log_reader& reader) {
    int rc = platform::dos_open_file(reader.path, false, &reader.handle);
    if (rc != 0) {
        reader.handle = 0;
        return rc;
    }
    long length = 0;
    // A length that cannot be obtained counts as 0, so read_chunk then asks for no bytes and the
    // log reads as empty.
    if (platform::dos_file_length(reader.handle, &length) != 0 || length < 0) length = 0;
    reader.size = length;
    reader.remaining = length;
    reader.position = 0;
    reader.offset = 0;
    reader.chunk_length = 0;
    reader.buffer.assign(log_chunk_size, 0);
    return 0;
}

bool log_missing(int open_error) {
    return open_error == platform::dos_file_not_found || open_error == platform::dos_path_not_found;
}

// Handle 0 stands for no open log, so a second call returns 0. Releasing the buffer invalidates
// block pointers handed out by next_block.
int close_log(log_reader& reader) {
    int rc = reader.handle != 0 ? platform::dos_close(reader.handle) : 0;
    reader.handle = 0;
    reader.buffer = {};
    return rc;
}

namespace {

// Reads `count` bytes at the reader's position into the buffer at `at`.
int read_at(log_reader& reader, std::size_t at, std::size_t count, std::size_t* got) {
    *got = 0;
    long ignored = 0;
    int rc = platform::dos_seek(reader.handle, reader.position, platform::seek_set, &ignored);
    if (rc == 0) rc = platform::dos_read(reader.handle, reader.buffer.data() + at, count, got);
    // The counters move by the bytes actually obtained, even when the read fails, so their sum
    // stays the same.
    reader.remaining -= static_cast<long>(*got);
    reader.position += static_cast<long>(*got);
    return rc;
}

}  // namespace

int read_chunk(log_reader& reader) {
    // Undoes the growth trim_chunk made for a long block.
    if (reader.buffer.size() != log_chunk_size) reader.buffer.assign(log_chunk_size, 0);
    std::size_t amount = log_chunk_size;
    if (reader.remaining < static_cast<long>(amount)) {
        amount = reader.remaining > 0 ? static_cast<std::size_t>(reader.remaining) : 0;
    }
    reader.offset = 0;
    reader.chunk_length = 0;
    std::size_t got = 0;
    int rc = read_at(reader, 0, amount, &got);
    reader.chunk_length = got;
    return rc;
}

int trim_chunk(log_reader& reader) {
    reader.offset = 0;
    // With nothing left to read, a cut-off last block stays in the chunk, where next_block reports
    // it as bad_length.
    if (reader.remaining <= 0) return 0;
    std::size_t at = 0;
    while (at + 2 <= reader.chunk_length) {
        const std::int16_t length = formats::block_length_at(reader.buffer.data() + at);
        if (length <= 0) return 0;  // the walk over the chunk meets it and reports it
        const auto block_length = static_cast<std::size_t>(length);
        if (at + block_length > reader.chunk_length) break;
        at += block_length;
    }
    if (at == 0 && reader.chunk_length >= 2) {
        // The first block is longer than the chunk: grow the chunk to hold it
        // whole, when the file has its bytes.
        const std::int16_t length = formats::block_length_at(reader.buffer.data());
        const auto block_length = static_cast<std::size_t>(length);
        // The loop stopped on a first block longer than the chunk, so this cannot wrap: a 12000
        // byte block in a 10240 byte chunk lacks 1760.
        const std::size_t missing = block_length - reader.chunk_length;
        if (formats::frames_block(length) && static_cast<long>(missing) <= reader.remaining) {
            reader.buffer.resize(block_length);
            std::size_t got = 0;
            int rc = read_at(reader, reader.chunk_length, missing, &got);
            reader.chunk_length += got;
            return rc;
        }
        return 0;  // a block past the end of the file: the walk reports it
    }
    // If whole blocks end at 10100 of 10240 bytes, 140 go back and the next read starts with the
    // block that was cut.
    const std::size_t give_back = reader.chunk_length - at;
    reader.remaining += static_cast<long>(give_back);
    reader.position -= static_cast<long>(give_back);
    reader.chunk_length = at;
    return 0;
}

// On success the block pointer refers into the reader's buffer and holds only until that is
// refilled, grown or released. Other results leave the offset and both outputs untouched, so
// repeating the call meets the same spot.
block_step next_block(log_reader& reader, formats::run_header* header,
                      const std::uint8_t** block) {
    const std::uint8_t* at = reader.buffer.data() + reader.offset;
    const std::size_t left = reader.offset < reader.chunk_length ? reader.chunk_length - reader.offset : 0;
    std::size_t length = 0;
    switch (formats::frame_block(at, left, &length)) {
        case formats::block_frame::no_length: return block_step::chunk_end;  // a single byte left over is no block
        case formats::block_frame::zero_length: return block_step::zero_length;
        case formats::block_frame::bad_length: return block_step::bad_length;
        case formats::block_frame::whole: break;
    }
    *header = formats::decode_run_header(at);
    *block = at;
    reader.offset += length;
    return block_step::block;
}

// The remainders limit the digits to 4, 2 and 2, which with the terminator fill the 9 chars; 5
// March 2024 gives 20240305.
run_dates dates_of(const formats::run_header& h) {
    run_dates d{};
    std::snprintf(d.start, sizeof d.start, "%04d%02d%02d", h.start_year % 10000, h.start_month % 100,
                  h.start_day % 100);
    std::snprintf(d.end, sizeof d.end, "%04d%02d%02d", h.end_year % 10000, h.end_month % 100,
                  h.end_day % 100);
    return d;
}

}  // namespace logreview
