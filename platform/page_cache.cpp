// The page cache model: what each noted change did to the durable state,
// kept as the durable state itself, taken the first time a change meets it
// (a file's bytes before its first unflushed write, a name's file before its
// first unflushed change).
#include "platform/page_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <compare>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/dos_internal.h"

namespace platform {
namespace {

struct file_key {
    dev_t device = 0;
    ino_t serial = 0;
    auto operator<=>(const file_key&) const = default;
};

file_key key_of(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// A file's bytes with what a restore gives back besides.
struct file_bytes {
    std::string bytes;
    mode_t mode = 0644;
    struct timespec modified {};
};

struct file_record {
    file_key key;
    std::optional<file_bytes> durable;   // set while it has unflushed writes
    std::optional<file_bytes> detached;  // its bytes once no name led to it
    std::string path;                    // the name that leads to it now
};

// A name whose change is not durable yet, and what it durably names.
struct entry_record {
    std::string directory;
    std::optional<std::size_t> durable;  // the file's record; none: no such name
};

struct cache_state {
    skipped_flush skip;
    int skip_seen = 0;
    // Every file met, and those a name still leads to by their key (which a
    // file made later may have once no name leads to the first).
    std::vector<file_record> files;
    std::map<file_key, std::size_t> live;
    std::map<std::string, entry_record> entries;  // by canonical path
};

std::unique_ptr<cache_state> state;

std::size_t record_of(const file_key& key) {
    const auto [it, added] = state->live.try_emplace(key, state->files.size());
    if (added) state->files.push_back({.key = key, .durable = {}, .detached = {}, .path = {}});
    return it->second;
}

bool read_bytes(int fd, file_bytes* out) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    out->mode = st.st_mode & 07777;
    out->modified = st.st_mtim;
    out->bytes.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        out->bytes.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

// Through its own descriptor, which may be open for writing only.
bool read_open_file(int fd, file_bytes* out) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int own = open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (own < 0) return false;
    const bool ok = read_bytes(own, out);
    close(own);
    return ok;
}

// The path a descriptor was opened by, as the kernel knows it.
std::string path_of(int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    char buffer[PATH_MAX];
    const ssize_t n = readlink(self.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

bool read_path(const std::string& path, file_bytes* out) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool ok = read_bytes(fd, out);
    close(fd);
    return ok;
}

std::string canonical_directory(const std::string& native) {
    char buffer[PATH_MAX];
    return realpath(native.empty() ? "." : native.c_str(), buffer) != nullptr ? std::string(buffer) : native;
}

// The canonical path of an entry: its directory's, and its own name.
std::pair<std::string, std::string> canonical_entry(const std::string& native) {
    std::string path = native;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.find_last_of('/');
    const std::string directory =
        canonical_directory(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return {directory, directory == "/" ? "/" + name : directory + "/" + name};
}

// The durable state of a name, taken before its first unflushed change;
// the record of the file it leads to now, if any.
std::optional<std::size_t> note_entry(const std::string& native) {
    const auto [directory, path] = canonical_entry(native);
    struct stat st {};
    const bool exists = lstat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return std::nullopt;  // directories are never removed or renamed here
    std::optional<std::size_t> there;
    if (exists) {
        there = record_of(key_of(st));
        state->files[*there].path = path;
    }
    state->entries.try_emplace(path, entry_record{directory, there});
    return there;
}

// A file's bytes are about to change: what is on the disk now stays the
// durable state until the file is flushed.
void note_data(file_record* f, const std::function<bool(file_bytes*)>& read) {
    if (f->durable) return;
    file_bytes now;
    if (read(&now)) f->durable = std::move(now);
}

bool skipped(bool directory, const std::string& path) {
    const skipped_flush& s = state->skip;
    if (s.path_end.empty() || s.directory != directory || !path.ends_with(s.path_end)) return false;
    ++state->skip_seen;
    return s.occurrence == 0 || s.occurrence == state->skip_seen;
}

void flush_file(const file_key& key, const std::string& path) {
    if (skipped(false, path)) return;
    auto it = state->live.find(key);
    if (it != state->live.end()) state->files[it->second].durable.reset();
}

// Whether the file's name still leads to it.
bool in_place(const file_record& f) {
    struct stat st {};
    return !f.detached && lstat(f.path.c_str(), &st) == 0 && key_of(st) == f.key;
}

// The bytes a file is to have after the cut.
std::optional<file_bytes> bytes_after_cut(const file_record& f, cut_writes writes) {
    if (writes == cut_writes::dropped && f.durable) return f.durable;
    if (f.detached) return f.detached;
    file_bytes now;
    if (in_place(f) && read_path(f.path, &now)) return now;
    return std::nullopt;
}

void put_bytes(const std::string& path, const file_bytes& b, int flags) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0600);
    if (fd < 0) return;
    std::size_t done = 0;
    while (done < b.bytes.size()) {
        const ssize_t n = write(fd, b.bytes.data() + done, b.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (flags & O_TRUNC) {
        if (ftruncate(fd, static_cast<off_t>(b.bytes.size())) != 0) {
            // The bytes are written; a longer file shows in the comparison.
        }
    }
    const struct timespec times[2] = {b.modified, b.modified};
    futimens(fd, times);
    fchmod(fd, b.mode);
    close(fd);
}

}  // namespace

bool page_cache_recording() { return state != nullptr; }

void roll_back_to_durable(cut_writes writes) {
    if (!state) return;
    std::vector<std::optional<file_bytes>> after;
    for (const file_record& f : state->files) after.push_back(bytes_after_cut(f, writes));
    std::vector<bool> stays;
    for (const file_record& f : state->files) stays.push_back(in_place(f) && state->entries.count(f.path) == 0);
    // Every name that changed goes, then those that durably were come back.
    for (const auto& [path, e] : state->entries) {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    for (const auto& [path, e] : state->entries)
        if (e.durable && after[*e.durable]) put_bytes(path, *after[*e.durable], O_CREAT | O_EXCL);
    // Files still under their durable names lose their unflushed writes.
    if (writes == cut_writes::dropped) {
        for (std::size_t i = 0; i < state->files.size(); ++i)
            if (stays[i] && state->files[i].durable) put_bytes(state->files[i].path, *state->files[i].durable, O_TRUNC);
    }
    stop_page_cache();
}

void cut_power(cut_writes writes, int exit_code) {
    roll_back_to_durable(writes);
    std::_Exit(exit_code);
}

namespace {

void note_create(const std::string& native) {
    if (!state) return;
    if (const auto there = note_entry(native)) {
        file_record& f = state->files[*there];
        note_data(&f, [&](file_bytes* b) { return read_path(f.path, b); });
    }
}

void note_created(int fd) {
    if (!state) return;
    struct stat st {};
    if (fstat(fd, &st) != 0) return;
    file_record& f = state->files[record_of(key_of(st))];
    if (!f.durable) f.durable = file_bytes{.bytes = {}, .mode = st.st_mode & 07777, .modified = st.st_mtim};
    if (f.path.empty()) f.path = path_of(fd);
}

void note_write(int fd) {
    if (!state) return;
    struct stat st {};
    if (fstat(fd, &st) != 0) return;
    file_record& f = state->files[record_of(key_of(st))];
    if (f.path.empty()) f.path = path_of(fd);
    note_data(&f, [&](file_bytes* b) { return read_open_file(fd, b); });
}

void note_remove(const std::string& native) {
    if (!state) return;
    if (const auto there = note_entry(native)) {
        file_record& f = state->files[*there];
        file_bytes now;
        if (read_path(f.path, &now)) f.detached = std::move(now);
        state->live.erase(f.key);
    }
}

void note_rename(const std::string& from, const std::string& to, bool replacing) {
    if (!state) return;
    note_entry(from);
    if (replacing) {
        note_remove(to);
    } else {
        note_entry(to);
    }
}

void note_renamed(const std::string& to) {
    if (!state) return;
    const std::string path = canonical_entry(to).second;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0) state->files[record_of(key_of(st))].path = path;
}

void note_make_directory(const std::string& native) {
    if (state) note_entry(native);
}

void note_file_flush(int fd, const std::string& native) {
    if (!state) return;
    struct stat st {};
    if (fd >= 0 ? fstat(fd, &st) != 0 : stat(native.c_str(), &st) != 0) return;
    flush_file(key_of(st), native);
}

void note_directory_flush(const std::string& native) {
    if (!state) return;
    const std::string directory = canonical_directory(native);
    if (skipped(true, directory)) return;
    std::erase_if(state->entries, [&](const auto& e) { return e.second.directory == directory; });
}

const detail::cache_notes notes = {
    .create = note_create,
    .created = note_created,
    .write = note_write,
    .remove = note_remove,
    .rename = note_rename,
    .renamed = note_renamed,
    .make_directory = note_make_directory,
    .file_flush = note_file_flush,
    .directory_flush = note_directory_flush,
};

}  // namespace

void start_page_cache(const skipped_flush& skip) {
    state = std::make_unique<cache_state>();
    state->skip = skip;
    detail::page_cache = &notes;
}

void stop_page_cache() {
    detail::page_cache = nullptr;
    state.reset();
}

}  // namespace platform
