// Fuzz target: the fold ledger reader over any bytes, and what it accepts
// written back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>

#include "formats/fold_ledger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::fold_ledger ledger;
    if (formats::decode_fold_ledger(data, size, &ledger)) {
        const std::vector<std::uint8_t> again = formats::encode_fold_ledger(ledger);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
        for (const formats::ledger_line& l : ledger.lines)
            for (const formats::kept_block& b : l.unfolded)
                if (b.offset + static_cast<std::uint64_t>(b.length) > l.read_length) std::abort();
    }
    // A valid ledger made from the input, then cut and changed.
    formats::fold_ledger made;
    made.lines.push_back({"ADAMS___.__@", static_cast<std::uint32_t>(size), size, {{0, static_cast<std::uint32_t>(size / 2)}}});
    std::vector<std::uint8_t> bytes = formats::encode_fold_ledger(made);
    if (!formats::decode_fold_ledger(bytes.data(), bytes.size(), &ledger)) std::abort();
    if (size > 0) bytes[data[0] % bytes.size()] ^= static_cast<std::uint8_t>(size > 1 ? data[1] | 1 : 1);
    formats::decode_fold_ledger(bytes.data(), bytes.size() - (size > 2 ? data[2] % 4 : 0), &ledger);
    return 0;
}
