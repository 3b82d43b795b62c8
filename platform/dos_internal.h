// Pieces shared by the DOS file services: the errno to DOS code table, the
// fault hook, native path joining and DOS file date and time. Internal to
// platform/.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/dos_files.h"

struct stat;

namespace platform::detail {

// The DOS error code for a failed system call's errno.
int dos_error_from_errno(int error_number);

// Asks the fault hook (if one is set) before a mutating operation.
int ask_fault_hook(file_op op, const std::string& native_path);

// What the page cache model (page_cache.h) is told of each change, just
// before it is made once the fault hook agreed. A create names the path
// before the file is made or truncated, created the descriptor it gave; a
// rename is named before it is made and, once made, by the name the file
// now has; a flush of a file names the descriptor, or -1 and the path.
struct cache_notes {
    void (*create)(const std::string& native);
    void (*created)(int fd);
    void (*write)(int fd);
    void (*remove)(const std::string& native);
    void (*rename)(const std::string& from, const std::string& to, bool replacing);
    void (*renamed)(const std::string& to);
    void (*make_directory)(const std::string& native);
    void (*file_flush)(int fd, const std::string& native);
    void (*directory_flush)(const std::string& native);
};
// Null unless the model records: a program that never records carries none
// of the model's code.
extern const cache_notes* page_cache;

inline void cache_note_create(const std::string& native) {
    if (page_cache != nullptr) page_cache->create(native);
}
inline void cache_note_created(int fd) {
    if (page_cache != nullptr) page_cache->created(fd);
}
inline void cache_note_write(int fd) {
    if (page_cache != nullptr) page_cache->write(fd);
}
inline void cache_note_remove(const std::string& native) {
    if (page_cache != nullptr) page_cache->remove(native);
}
inline void cache_note_rename(const std::string& from, const std::string& to, bool replacing) {
    if (page_cache != nullptr) page_cache->rename(from, to, replacing);
}
inline void cache_note_renamed(const std::string& to) {
    if (page_cache != nullptr) page_cache->renamed(to);
}
inline void cache_note_make_directory(const std::string& native) {
    if (page_cache != nullptr) page_cache->make_directory(native);
}
inline void cache_note_file_flush(int fd, const std::string& native) {
    if (page_cache != nullptr) page_cache->file_flush(fd, native);
}
inline void cache_note_directory_flush(const std::string& native) {
    if (page_cache != nullptr) page_cache->directory_flush(native);
}

// Creates a file that must not exist yet at a native path, with the given
// permission bits (the umask applies), once the fault hook agreed.
int create_new_native(const std::string& native, unsigned mode, bool text, int* handle);

// resolve_path, and whether the entry the path names exists: then *entry
// is its own status (not following a link), which spares the caller
// another lookup.
int resolve_entry(const std::string& dos_path, std::string* native, struct stat* entry, bool* exists);

// A native path of a directory and a name in it ("/" + name at the root).
std::string native_join(const std::string& dir, const std::string& name);

// Modification time in DOS packed form; clamped to 1980-2107.
void dos_date_time(std::time_t when, std::uint16_t* date, std::uint16_t* time);

}  // namespace platform::detail
