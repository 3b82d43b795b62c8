/*
 * Turns a commit record into framed bytes and back, and computes the 64-bit check values that tell
 * whether a log's bytes have changed. Encoder and decoder walk the same fields in the same order,
 * so a field added to one needs its twin at the same place in the other. Both check functions
 * share one mixing step and one ending. Their results are stored in written records, so a change
 * to the arithmetic makes those records stop matching.
 */
#include "formats/commit_record.h"

#include <cstring>

#include "formats/record_codec.h"

namespace formats {
namespace {

// Eight characters and no NUL, so this is not a C string.
constexpr char magic[8] = {'T', 'O', 'V', 'C', 'O', 'M', 'M', 'T'};

using codec::plain_name;

constexpr std::uint64_t check_start = 0xCBF29CE484222325ull;

std::uint64_t check_step(std::uint64_t h, std::uint64_t word) {
    // A product carries changes only towards the high bits; the shift below brings them back down,
    // so that they reach the low bits of the next step.
    h = (h ^ word) * 0x100000001B3ull;
    return h ^ (h >> 31);
}

std::uint64_t word_at(const std::uint8_t* data) {
    std::uint64_t word;
    // Copying lets the word start at any address, aligned or not.
    std::memcpy(&word, data, 8);
    return word;
}

// The bytes from `i` on that make no whole word, and the length.
std::uint64_t check_end(std::uint64_t h, const std::uint8_t* data, std::size_t i, std::size_t size) {
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    return h ^ (h >> 29) ^ size;
}

}  // namespace

std::uint64_t check_value(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = check_start;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) h = check_step(h, word_at(data + i));
    return check_end(h, data, i, size);
}

// Example: 77 bytes take two rounds of 32, then one word, then five single bytes.
std::uint64_t content_check(const std::uint8_t* data, std::size_t size) {
    // Different starts keep the lanes apart: the first joining step XORs a with b, so with equal
    // starts, exchanging the words of those two lanes would go unnoticed.
    std::uint64_t a = check_start, b = check_step(a, 1), c = check_step(a, 2), d = check_step(a, 3);
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        a = check_step(a, word_at(data + i));
        b = check_step(b, word_at(data + i + 8));
        c = check_step(c, word_at(data + i + 16));
        d = check_step(d, word_at(data + i + 24));
    }
    std::uint64_t h = check_step(check_step(check_step(a, b), c), d);
    for (; i + 8 <= size; i += 8) h = check_step(h, word_at(data + i));
    return check_end(h, data, i, size);
}

// A mismatch costs a second pass over the bytes, so the check that new records hold is tried
// first.
bool same_content(std::uint64_t check, const std::uint8_t* data, std::size_t size) {
    return content_check(data, size) == check || check_value(data, size) == check;
}

std::vector<std::uint8_t> encode_commit_record(const commit_record& record) {
    std::vector<std::uint8_t> out = codec::open_frame(magic);
    codec::writer w{out};
    w.text(record.log_directory);
    w.number(record.summaries.size(), 4);
    for (const commit_summary& s : record.summaries) {
        w.text(s.temporary_name);
        w.text(s.summary_name);
    }
    w.number(record.logs.size(), 4);
    for (const commit_log& l : record.logs) {
        w.text(l.name);
        w.number(l.read_length, 4);
        w.number(l.device, 8);
        w.number(l.serial, 8);
        w.number(static_cast<std::uint64_t>(l.modified_ns), 8);
        w.number(l.content_check, 8);
        codec::write_blocks(w, l.kept);
        w.number(l.archive ? 1 : 0, 1);
        // A length of -1 is written as eight 0xFF bytes, and the cast back in the decoder makes it
        // -1 again.
        w.number(static_cast<std::uint64_t>(l.archive_length), 8);
    }
    codec::close_frame(&out);
    return out;
}

bool decode_commit_record(const std::uint8_t* data, std::size_t size, commit_record* record) {
    *record = {};
    codec::reader r = codec::frame_body(data, size, magic);
    if (!r.ok) return false;
    record->log_directory = r.text();
    const std::uint64_t summaries = r.number(4);
    // Testing r.ok on each turn ends the loop at the first failed read, however large the stored
    // count is.
    for (std::uint64_t i = 0; r.ok && i < summaries; ++i) {
        commit_summary s;
        s.temporary_name = r.text();
        s.summary_name = r.text();
        r.ok = r.ok && plain_name(s.temporary_name) && plain_name(s.summary_name);
        record->summaries.push_back(std::move(s));
    }
    const std::uint64_t logs = r.number(4);
    for (std::uint64_t i = 0; r.ok && i < logs; ++i) {
        commit_log l;
        l.name = r.text();
        l.read_length = static_cast<std::uint32_t>(r.number(4));
        l.device = r.number(8);
        l.serial = r.number(8);
        l.modified_ns = static_cast<std::int64_t>(r.number(8));
        l.content_check = r.number(8);
        // The blocks are checked against read_length, which must therefore be read before them.
        l.kept = codec::read_blocks(r, l.read_length);
        l.archive = r.number(1) != 0;
        l.archive_length = static_cast<std::int64_t>(r.number(8));
        r.ok = r.ok && plain_name(l.name);
        record->logs.push_back(std::move(l));
    }
    // Bytes left over after the last log also refuse the record, and the caller gets an empty one,
    // not a partly filled one.
    if (!r.ok || r.at != r.size) {
        *record = {};
        return false;
    }
    return true;
}

}  // namespace formats
