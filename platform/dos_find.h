// DOS directory searches over a Linux directory.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Directory searches. The pattern's last component holds DOS wildcards,
// matched against 8.3 names; entries come in one fixed order, by name
// compared as upper-case bytes ("." and ".." first). `attributes` as DOS
// takes them: 0 finds plain files, attr_directory adds directories (and "."
// and ".." outside a drive's root), attr_hidden/attr_system add those (Linux
// has none). Entries whose names are not valid 8.3 names are not seen. As
// in DOS, "*" fills the rest of the name or extension with "?", "?" matches
// any character or none, and a pattern without "." matches only names
// without an extension. The entries are taken when the search starts.
// Returns 0, 18 (nothing more), 3 or 15.
struct find_data {
    char name[13];           // 8.3 name as it exists on disk, NUL-terminated
    std::uint8_t attributes;
    std::uint16_t time;
    std::uint16_t date;
    std::uint32_t size;
    // Search state, owned by the platform.
    void* state = nullptr;
};
int dos_find_first(const std::string& pattern, int attributes, find_data* found);
int dos_find_next(find_data* found);
// Releases a search that was not run to its end (18); harmless otherwise.
// A new dos_find_first on the same find_data releases its earlier search.
void dos_find_close(find_data* found);

}  // namespace platform
