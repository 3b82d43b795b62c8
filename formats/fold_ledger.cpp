/*
 * Writes and reads the fold ledger with the same framing helpers as the commit record. Both
 * directions take the fields in the same order, and the reader gives back either a whole ledger or
 * an empty one.
 */
#include "formats/fold_ledger.h"

#include "formats/record_codec.h"

namespace formats {
namespace {

constexpr char magic[8] = {'T', 'O', 'V', 'L', 'E', 'D', 'G', 'R'};

}  // namespace

std::vector<std::uint8_t> encode_fold_ledger(const fold_ledger& ledger) {
    std::vector<std::uint8_t> out = codec::open_frame(magic);
    codec::writer w{out};
    w.number(ledger.lines.size(), 4);
    for (const ledger_line& l : ledger.lines) {
        w.text(l.name);
        w.number(l.read_length, 4);
        w.number(l.content_check, 8);
        codec::write_blocks(w, l.unfolded);
    }
    codec::close_frame(&out);
    return out;
}

bool decode_fold_ledger(const std::uint8_t* data, std::size_t size, fold_ledger* ledger) {
    *ledger = {};
    codec::reader r = codec::frame_body(data, size, magic);
    const std::uint64_t lines = r.number(4);
    for (std::uint64_t i = 0; r.ok && i < lines; ++i) {
        // The line joins the ledger before its fields are checked; a bad one goes when the whole
        // ledger is cleared below.
        ledger_line& l = ledger->lines.emplace_back();
        l.name = r.text();
        r.ok = r.ok && codec::plain_name(l.name);
        l.read_length = static_cast<std::uint32_t>(r.number(4));
        l.content_check = r.number(8);
        // Needs read_length already decoded, as the limit for the blocks.
        l.unfolded = codec::read_blocks(r, l.read_length);
    }
    if (!r.ok || r.at != r.size) {
        *ledger = {};
        return false;
    }
    return true;
}

}  // namespace formats
