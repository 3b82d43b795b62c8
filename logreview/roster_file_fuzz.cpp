// Fuzz target: the roster reader over any bytes. Every entry must stay
// within its 37 characters, and the names made from it must keep their
// forms: an 11-character log stem with its point and no path character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "logreview/roster_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    for (const logreview::roster_entry& entry : logreview::roster_entries(bytes)) {
        if (strnlen(entry.text, sizeof entry.text) > formats::roster_entry_size) std::abort();
        std::string stem = logreview::log_file_stem(entry);
        if (stem.size() != 11 || stem[8] != '.' || stem.find_first_of("\\/:") != std::string::npos) {
            std::abort();
        }
        logreview::display_name(entry);
    }
    return 0;
}
