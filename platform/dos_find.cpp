// Directory searches (find first / find next): DOS wildcards matched against
// 8.3 names, DOS attribute filtering, entries in upper-case byte order.
#include "platform/dos_find.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/dos_files.h"
#include "platform/dos_internal.h"
#include "platform/dos_names.h"
#include "platform/drives.h"

namespace platform {
namespace {

// A name in the 11-byte form of a DOS directory entry: 8 name bytes and 3
// extension bytes, blank-padded, upper case.
using fcb_name = std::array<char, 11>;

// A pattern in the same form: "*" fills the rest of its part with "?" (and
// what follows it up to the next part is ignored), "?" matches any byte,
// a blank included.
fcb_name pattern_form(const std::string& pattern) {
    fcb_name out;
    out.fill(' ');
    std::size_t i = 0;
    auto take = [&](std::size_t first, std::size_t width) {
        std::size_t k = 0;
        while (i < pattern.size() && pattern[i] != '.') {
            if (k < width) {
                if (pattern[i] == '*') {
                    while (k < width) {
                        out[first + k++] = '?';
                    }
                } else {
                    out[first + k++] = ascii_upper(pattern[i]);
                }
            }
            ++i;
        }
    };
    take(0, 8);
    if (i < pattern.size() && pattern[i] == '.') {
        ++i;
    }
    take(8, 3);
    return out;
}


// The entry form of a native name; false when the name is not a valid 8.3
// name (DOS could not see it). "." and ".." stand as DOS has them.
bool entry_form(const std::string& name, fcb_name* out) {
    out->fill(' ');
    if (name == "." || name == "..") {
        std::copy(name.begin(), name.end(), out->begin());
        return true;
    }
    if (!is_dos_name(name)) {
        return false;
    }
    std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    for (std::size_t k = 0; k < base.size(); ++k) {
        (*out)[k] = ascii_upper(base[k]);
    }
    for (std::size_t k = 0; k < ext.size(); ++k) {
        (*out)[8 + k] = ascii_upper(ext[k]);
    }
    return true;
}

bool matches(const fcb_name& pattern, const fcb_name& entry) {
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (pattern[k] != '?' && pattern[k] != entry[k]) {
            return false;
        }
    }
    return true;
}

struct found_entry {
    std::string name;
    std::string upper;
    std::uint8_t attributes;
    std::uint16_t time;
    std::uint16_t date;
    std::uint32_t size;
};

struct search {
    std::vector<found_entry> entries;
    std::size_t next = 0;
};

// Open searches by id; the id stands in find_data::state, so a stale or
// copied find_data can never reach freed memory.
std::map<std::uintptr_t, search> searches;
std::uintptr_t last_search_id = 0;
constexpr std::size_t max_open_searches = 64;

std::uintptr_t state_id(const find_data* found) {
    return reinterpret_cast<std::uintptr_t>(found->state);
}

int deliver(find_data* found) {
    auto it = searches.find(state_id(found));
    if (it == searches.end()) {
        found->state = nullptr;
        return dos_no_more_files;
    }
    search& s = it->second;
    if (s.next >= s.entries.size()) {
        searches.erase(it);
        found->state = nullptr;
        return dos_no_more_files;
    }
    const found_entry& e = s.entries[s.next++];
    std::memset(found->name, 0, sizeof found->name);
    std::memcpy(found->name, e.name.data(), std::min(e.name.size(), sizeof found->name - 1));
    found->attributes = e.attributes;
    found->time = e.time;
    found->date = e.date;
    found->size = e.size;
    return dos_ok;
}

// Splits a search pattern into its directory part and its last component.
void split_pattern(const std::string& pattern, std::string* dir, std::string* name) {
    std::size_t cut = pattern.find_last_of("\\/");
    std::size_t colon = pattern.find(':');
    if (cut == std::string::npos && colon != std::string::npos) {
        cut = colon;
    }
    if (cut == std::string::npos) {
        dir->clear();
        *name = pattern;
        return;
    }
    *dir = pattern.substr(0, cut + 1);
    *name = pattern.substr(cut + 1);
}

}  // namespace

int dos_find_first(const std::string& pattern, int attributes, find_data* found) {
    dos_find_close(found);
    std::string dir_part;
    std::string name_part;
    split_pattern(pattern, &dir_part, &name_part);
    std::string native_dir;
    int rc = resolve_path(dir_part, &native_dir);
    if (rc != dos_ok) {
        return rc;
    }
    DIR* d = opendir(native_dir.c_str());
    if (d == nullptr) {
        return errno == ENOENT || errno == ENOTDIR ? dos_path_not_found
                                                   : detail::dos_error_from_errno(errno);
    }
    const fcb_name wanted = pattern_form(name_part);
    const bool dots_shown = (attributes & attr_directory) && !is_drive_root(native_dir);
    search s;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        fcb_name form;
        if (!entry_form(name, &form) || !matches(wanted, form)) {
            continue;
        }
        bool dot_entry = name == "." || name == "..";
        if (dot_entry && !dots_shown) {
            continue;
        }
        struct stat st {};
        if (fstatat(dirfd(d), e->d_name, &st, 0) != 0) {
            continue;
        }
        std::uint8_t attr = 0;
        if (S_ISDIR(st.st_mode)) {
            if (!(attributes & attr_directory)) {
                continue;
            }
            attr = attr_directory;
        } else if (!S_ISREG(st.st_mode)) {
            continue;
        }
        if (!(st.st_mode & S_IWUSR)) {
            attr |= attr_read_only;
        }
        found_entry entry{name, std::string(form.begin(), form.end()), attr, 0, 0,
                          st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu
                                                  : static_cast<std::uint32_t>(st.st_size)};
        if (dot_entry) {
            entry.upper = name;  // sorts before every 8.3 name
            entry.upper[0] = '\0';
        } else {
            entry.upper.clear();
            for (char c : name) {
                entry.upper += ascii_upper(c);
            }
        }
        detail::dos_date_time(st.st_mtime, &entry.date, &entry.time);
        s.entries.push_back(std::move(entry));
    }
    closedir(d);
    if (s.entries.empty()) {
        return dos_no_more_files;
    }
    std::sort(s.entries.begin(), s.entries.end(), [](const found_entry& a, const found_entry& b) {
        return a.upper != b.upper ? a.upper < b.upper : a.name < b.name;
    });
    if (searches.size() >= max_open_searches) {
        searches.erase(searches.begin());  // the oldest search left unfinished
    }
    std::uintptr_t id = ++last_search_id;
    searches.emplace(id, std::move(s));
    found->state = reinterpret_cast<void*>(id);
    return deliver(found);
}

int dos_find_next(find_data* found) { return deliver(found); }

void dos_find_close(find_data* found) {
    searches.erase(state_id(found));
    found->state = nullptr;
}

}  // namespace platform
