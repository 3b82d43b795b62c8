// Fuzz target: the roster file over any bytes, read both ways the programs
// read it: entries up to each line feed (the report program) and blocks of
// 70 bytes with the menu file path of each (the description editor).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "formats/roster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace formats;
    const std::vector<std::uint8_t> bytes(data, data + size);
    for (std::size_t at = 0; at + 1 < bytes.size();) {
        char entry[roster_entry_size + 1];
        const std::size_t next = read_roster_entry(bytes.data(), bytes.size(), at, entry);
        if (next <= at || next > bytes.size() || strnlen(entry, sizeof entry) > roster_entry_size) {
            std::abort();
        }
        at = next;
    }
    for (std::size_t at = 0; at < bytes.size(); at += roster_record_size) {
        const std::size_t length = std::min(roster_record_size, bytes.size() - at);
        const std::vector<std::uint8_t> record(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                               bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        const std::string path = roster_menu_path(record.data(), record.size());
        if (!path.empty() && (path[0] != '\\' || path.size() > record.size())) std::abort();
    }
    return 0;
}
