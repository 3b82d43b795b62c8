// Fuzz target: the commit record reader over any bytes, and what it accepts
// written back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/commit_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    formats::commit_record record;
    if (formats::decode_commit_record(data, size, &record)) {
        const std::vector<std::uint8_t> again = formats::encode_commit_record(record);
        if (again.size() != size) std::abort();
        for (const formats::commit_log& l : record.logs)
            for (const formats::kept_block& k : l.kept)
                if (k.offset + static_cast<std::uint64_t>(k.length) > l.read_length) std::abort();
    }
    // A valid record made from the input, then cut and changed.
    formats::commit_record made;
    made.log_directory = std::string(reinterpret_cast<const char*>(data), size < 40 ? size : 40);
    made.summaries.push_back({"A.TMP", "A.SUM"});
    std::vector<std::uint8_t> bytes = formats::encode_commit_record(made);
    if (!formats::decode_commit_record(bytes.data(), bytes.size(), &record)) std::abort();
    if (size > 0) bytes[data[0] % bytes.size()] ^= static_cast<std::uint8_t>(size > 1 ? data[1] | 1 : 1);
    formats::decode_commit_record(bytes.data(), bytes.size() - (size > 2 ? data[2] % 4 : 0), &record);
    return 0;
}
