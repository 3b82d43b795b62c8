/*
 * Writes and reads the commit record, and computes the check values that guard it and identify log
 * contents. Encoding appends fields through writer, then fills in the total length and adds the
 * check value last. Decoding goes the other way round: signature, length and check value are
 * verified before reader walks the fields in the order they were written. The two functions must
 * therefore change together, field by field.
 */
#include "formats/commit_record.h"

#include <cstring>

namespace formats {
namespace {

constexpr char magic[8] = {'T', 'O', 'V', 'C', 'O', 'M', 'M', 'T'};
constexpr std::size_t length_at = 8;
constexpr std::size_t body_at = 12;
constexpr std::size_t check_size = 8;

struct writer {
    std::vector<std::uint8_t>& out;
    void number(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // The length takes two bytes, so a text must be no longer than 65535 bytes.
    void text(const std::string& s) {
        number(s.size(), 2);
        out.insert(out.end(), s.begin(), s.end());
    }
};

// A failed read clears `ok` for good, and later reads then give 0 or an empty text, so callers can
// read several fields and test once. `at` never passes `size`, which keeps `size - at` from
// wrapping.
struct reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool ok = true;
    std::uint64_t number(int bytes) {
        if (!ok || size - at < static_cast<std::size_t>(bytes)) {
            ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(data[at + i]) << (8 * i);
        at += static_cast<std::size_t>(bytes);
        return value;
    }
    std::string text() {
        const std::size_t length = number(2);
        if (!ok || size - at < length) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return s;
    }
};

// A name that stays inside its directory.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

constexpr std::uint64_t check_start = 0xCBF29CE484222325ull;

// The multiplication carries changes upward only; the shift brings the high bits back down into
// the next step.
std::uint64_t check_step(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x100000001B3ull;
    return h ^ (h >> 31);
}

std::uint64_t word_at(const std::uint8_t* data) {
    std::uint64_t word;
    // A copy, since the data need not be aligned for a 64-bit read.
    std::memcpy(&word, data, 8);
    return word;
}

// The bytes from `i` on that make no whole word, and the length.
std::uint64_t check_end(std::uint64_t h, const std::uint8_t* data, std::size_t i, std::size_t size) {
    // At most 7 bytes are left here, taken one at a time.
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

std::uint64_t content_check(const std::uint8_t* data, std::size_t size) {
    // Different starting values make it matter which of the four runs a word falls in.
    std::uint64_t a = check_start, b = check_step(a, 1), c = check_step(a, 2), d = check_step(a, 3);
    std::size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        a = check_step(a, word_at(data + i));
        b = check_step(b, word_at(data + i + 8));
        c = check_step(c, word_at(data + i + 16));
        d = check_step(d, word_at(data + i + 24));
    }
    std::uint64_t h = check_step(check_step(check_step(a, b), c), d);
    // For 50 bytes, one round takes 32, this loop two words up to offset 48, and check_end the
    // last 2 bytes.
    for (; i + 8 <= size; i += 8) h = check_step(h, word_at(data + i));
    return check_end(h, data, i, size);
}

bool same_content(std::uint64_t check, const std::uint8_t* data, std::size_t size) {
    // The second pass over the data runs only when the first value differs.
    return content_check(data, size) == check || check_value(data, size) == check;
}

std::vector<std::uint8_t> encode_commit_record(const commit_record& record) {
    std::vector<std::uint8_t> out(magic, magic + sizeof magic);
    writer w{out};
    w.number(0, 4);  // the length, filled in below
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
        w.number(l.kept.size(), 4);
        for (const kept_block& k : l.kept) {
            w.number(k.offset, 4);
            w.number(k.length, 4);
        }
        w.number(l.archive ? 1 : 0, 1);
        // The -1 for "none" goes out as eight 0xFF bytes and is read back as -1.
        w.number(static_cast<std::uint64_t>(l.archive_length), 8);
    }
    // The length counts the 8 check bytes still to come and must be in place before the check
    // value is taken, which covers it. An empty record comes to 30 bytes.
    const std::uint64_t total = out.size() + check_size;
    for (int i = 0; i < 4; ++i) out[length_at + i] = static_cast<std::uint8_t>(total >> (8 * i));
    w.number(check_value(out.data(), out.size()), 8);
    return out;
}

bool decode_commit_record(const std::uint8_t* data, std::size_t size, commit_record* record) {
    *record = {};
    if (size < body_at + check_size || std::memcmp(data, magic, sizeof magic) != 0) return false;
    reader head{data, size, length_at};
    if (head.number(4) != size) return false;
    reader check{data, size, size - check_size};
    if (check.number(8) != check_value(data, size - check_size)) return false;
    // Ends before the check value, so no field can be read out of it.
    reader r{data, size - check_size, body_at};
    record->log_directory = r.text();
    const std::uint64_t summaries = r.number(4);
    // The count is not used to reserve memory, and the loop stops at the first failed read, so a
    // huge count costs little.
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
        const std::uint64_t kept = r.number(4);
        for (std::uint64_t k = 0; r.ok && k < kept; ++k) {
            kept_block b;
            b.offset = static_cast<std::uint32_t>(r.number(4));
            b.length = static_cast<std::uint32_t>(r.number(4));
            // Subtracting avoids a 32-bit sum that could wrap. With 100 bytes read, offset 90 and
            // length 20 fail, as 20 is more than 10.
            r.ok = r.ok && b.offset <= l.read_length && b.length <= l.read_length - b.offset;
            l.kept.push_back(b);
        }
        l.archive = r.number(1) != 0;
        l.archive_length = static_cast<std::int64_t>(r.number(8));
        r.ok = r.ok && plain_name(l.name);
        record->logs.push_back(std::move(l));
    }
    // Bytes left over are refused as well as missing ones, and the caller gets an empty record
    // rather than a half-filled one.
    if (!r.ok || r.at != r.size) {
        *record = {};
        return false;
    }
    return true;
}

}  // namespace formats
