// Drive letters and volumes (TOV_DRIVE_<NAME>), current drive and directory,
// and case-blind resolution of DOS paths to native ones.
#include "platform/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ascii.h"
#include "platform/directory_names.h"
#include "platform/dos_files.h"
#include "platform/dos_internal.h"

extern char** environ;

namespace platform {
namespace {

constexpr const char drive_prefix[] = "TOV_DRIVE_";

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool is_directory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The canonical form of a native directory (symbolic links resolved) when it
// exists, the text as given otherwise; never with a trailing "/" except "/".
std::string canonical_directory(const std::string& dir) {
    char buffer[PATH_MAX];
    std::string result = dir;
    if (realpath(dir.c_str(), buffer) != nullptr) {
        result = buffer;
    }
    while (result.size() > 1 && result.back() == '/') {
        result.pop_back();
    }
    return result;
}

bool working_directory(std::string* cwd) {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) {
        return false;
    }
    *cwd = buffer;
    return true;
}

bool inside(const std::string& path, const std::string& dir) {
    if (dir == "/") {
        return true;
    }
    return path.size() >= dir.size() && path.compare(0, dir.size(), dir) == 0 &&
           (path.size() == dir.size() || path[dir.size()] == '/');
}

// The canonical directory of a drive mapping's value. Worked out once per
// value: a mapping stands for the life of the process (a changed variable is
// a new value), and every path from the drive root would otherwise resolve
// the links of every mapped directory again. A value that does not name a
// directory yet is worked out again at each use.
std::string canonical_mapping(const char* value) {
    static std::mutex lock;
    static std::unordered_map<std::string, std::string> known;
    std::lock_guard<std::mutex> hold(lock);
    auto it = known.find(value);
    if (it != known.end()) {
        return it->second;
    }
    const std::string dir = canonical_directory(value);
    if (is_directory(dir)) {
        known.emplace(value, dir);
    }
    return dir;
}

// Every mapped drive's directory, canonical.
std::vector<std::string> mapped_directories() {
    std::vector<std::string> dirs;
    const std::size_t prefix_length = std::strlen(drive_prefix);
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        if (std::strncmp(*e, drive_prefix, prefix_length) != 0) {
            continue;
        }
        const char* equals = std::strchr(*e, '=');
        if (equals == nullptr || equals[1] == '\0') {
            continue;
        }
        dirs.push_back(canonical_mapping(equals + 1));
    }
    return dirs;
}

// Root of the current drive: the longest mapped directory that holds the
// working directory; "/" when none does.
std::string current_drive_root(const std::string& cwd) {
    std::string best = "/";
    for (const std::string& dir : mapped_directories()) {
        if (inside(cwd, dir) && (best == "/" || dir.size() > best.size())) {
            best = dir;
        }
    }
    return best;
}

// The directory a drive name is mapped to; false when it is not mapped.
bool drive_directory(const std::string& name, std::string* dir) {
    std::string variable = drive_prefix;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '_')) {
            return false;
        }
        variable += ascii_upper(c);
    }
    const char* value = std::getenv(variable.c_str());
    if (value == nullptr || value[0] == '\0') {
        return false;
    }
    *dir = canonical_mapping(value);
    return true;
}

// Finds the entry of `dir` that is `name` regardless of case: the exact
// spelling when it exists (one lookup, the common case: the programs open
// the names they wrote), else the first case-blind match in byte order.
// Fills `st` with the entry's own status (not following a link). Returns
// false when no entry matches.
bool match_entry(const std::string& dir, const std::string& name, std::string* found,
                 struct stat* st) {
    if (lstat(detail::native_join(dir, name).c_str(), st) == 0) {
        *found = name;
        return true;
    }
    // The upper-case spelling, the form DOS gives names, is the first of all
    // spellings of a name in byte order: when it exists, it is the match.
    const std::string upper = ascii_upper(name);
    if (upper != name && lstat(detail::native_join(dir, upper).c_str(), st) == 0) {
        *found = upper;
        return true;
    }
    return detail::find_case_blind(dir, name, found) &&
           lstat(detail::native_join(dir, *found).c_str(), st) == 0;
}

}  // namespace

namespace detail {

std::string native_join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

}  // namespace detail

bool is_drive_root(const std::string& native_directory) {
    std::string dir = canonical_directory(native_directory);
    if (dir == "/") {
        return true;
    }
    for (const std::string& root : mapped_directories()) {
        if (root == dir) {
            return true;
        }
    }
    return false;
}

namespace detail {

int resolve_entry(const std::string& dos_path, std::string* native, struct stat* entry, bool* exists) {
    *exists = false;
    std::string cwd;
    const auto know_cwd = [&] { return !cwd.empty() || working_directory(&cwd); };
    std::string base;
    std::string rest = dos_path;
    std::size_t colon = dos_path.find(':');
    std::size_t separator = dos_path.find_first_of("\\/");
    if (colon != std::string::npos && (separator == std::string::npos || colon < separator)) {
        std::string dir;
        if (colon == 0 || !drive_directory(dos_path.substr(0, colon), &dir)) {
            return dos_invalid_drive;
        }
        rest = dos_path.substr(colon + 1);
        if (!rest.empty() && is_separator(rest[0])) {
            base = dir;
        } else if (!know_cwd()) {
            return dos_path_not_found;
        } else {
            base = inside(cwd, dir) ? cwd : dir;
        }
    } else if (!rest.empty() && rest[0] == '/') {
        base.assign(1, '/');  // (assigning "/" trips a false -Wrestrict of GCC 12 at -O2)
    } else if (!know_cwd()) {
        return dos_path_not_found;
    } else if (!rest.empty() && rest[0] == '\\') {
        base = current_drive_root(cwd);
    } else {
        base = cwd;
    }

    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        if (end > start) {
            parts.push_back(rest.substr(start, end - start));
        }
        start = end + 1;
    }

    std::string current = base;
    // Whether `current` is known to be a directory: the base is checked once,
    // every later component by the status its lookup gave.
    bool directory_known = false;
    // Spelled as it exists, the path is what the walk below finds (each
    // component's exact spelling is its first match): one lookup for the
    // whole path, the common case (the programs open the names they wrote
    // or found). "." and ".." are left to the walk, which goes up by the
    // text.
    const auto dots = [](const std::string& part) { return part == "." || part == ".."; };
    if (!parts.empty() && std::none_of(parts.begin(), parts.end(), dots)) {
        std::string whole = base;
        for (const std::string& part : parts) {
            whole = native_join(whole, part);
        }
        if (lstat(whole.c_str(), entry) == 0) {
            *native = whole;
            *exists = true;
            return dos_ok;
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (!directory_known && !is_directory(current)) {
            return dos_path_not_found;
        }
        directory_known = true;
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            std::size_t slash = current.rfind('/');
            current = slash == 0 || slash == std::string::npos ? "/" : current.substr(0, slash);
            continue;
        }
        std::string found;
        bool last = i + 1 == parts.size();
        if (match_entry(current, part, &found, entry)) {
            current = native_join(current, found);
            *exists = last;
            if (!last && !S_ISDIR(entry->st_mode) && !(S_ISLNK(entry->st_mode) && is_directory(current))) {
                return dos_path_not_found;
            }
        } else if (last) {
            current = native_join(current, part);
        } else {
            return dos_path_not_found;
        }
    }
    *native = current;
    return dos_ok;
}

}  // namespace detail

int resolve_path(const std::string& dos_path, std::string* native) {
    struct stat entry {};
    bool exists = false;
    return detail::resolve_entry(dos_path, native, &entry, &exists);
}

}  // namespace platform
