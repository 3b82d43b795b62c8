// DOS file services on a Linux file system: drive and volume letters mapped
// by TOV_DRIVE_<NAME>, case-blind path components, DOS wildcards, DOS error
// codes, text and binary modes, attributes and file date and time.
//
// Every operation returns 0 on success or a DOS error code. Handles are small
// integers as DOS hands them out: 0, 1 and 2 are standard input, output and
// error (passed through unchanged, as a Linux stream expects; closing them
// does nothing); files opened here get handles from 5 upward.
//
// As on DOS: a name DOS refuses (dos_names.h) cannot be created, opened or
// renamed to; a read-only file cannot be opened for writing, created over or
// deleted (5); a directory cannot be opened (5); a rename never replaces an
// existing file (5).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_errors.h"

namespace platform {

// The longest path DOS takes, and a path buffer: those characters and a NUL.
constexpr std::size_t dos_path_length = 64;
constexpr std::size_t dos_path_size = dos_path_length + 1;

enum dos_access : int { dos_read_only = 0, dos_write_only = 1, dos_read_write = 2 };

// Attribute bits.
enum dos_attribute : int {
    attr_read_only = 0x01,
    attr_hidden = 0x02,
    attr_system = 0x04,
    attr_volume = 0x08,
    attr_directory = 0x10,
    attr_archive = 0x20,
};

enum dos_seek_origin : int { seek_set = 0, seek_cur = 1, seek_end = 2 };

// Files. `text` selects text mode: reading turns CR LF into LF and stops at
// Ctrl-Z, writing turns LF into CR LF.
int dos_open(const std::string& path, int access, bool text, int* handle);
// Opens an existing regular file read-only without ever waiting on it:
// anything else in its place (a directory, FIFO, socket or device) is access
// denied (5). The readers of files others write use it, so that such an
// entry cannot hang them.
int dos_open_file(const std::string& path, bool text, int* handle);
// Creates or truncates; `attributes` as for dos_set_attributes.
int dos_create(const std::string& path, int attributes, bool text, int* handle);
// Creates only if it does not exist yet (access denied otherwise).
int dos_create_new(const std::string& path, int attributes, bool text, int* handle);
int dos_read(int handle, void* buffer, std::size_t count, std::size_t* got);
// A short write (full disk) returns 0 with *written below count.
int dos_write(int handle, const void* buffer, std::size_t count, std::size_t* written);
int dos_seek(int handle, long offset, int origin, long* position);
int dos_file_length(int handle, long* length);
// Flushes the file's data to the disk (so that a rename after it is safe).
int dos_commit(int handle);
// Starts writing the file's data to the disk and returns without waiting.
// A program that writes many files starts each so, and commits them all
// afterwards (dos_commit_files).
int dos_start_commit(int handle);
// Flushes closed files' data to the disk, as dos_commit does for an open
// one, all in one go: each file system that holds them is flushed once,
// instead of one wait on the disk per file. (*codes)[i] is the result for
// paths[i].
void dos_commit_files(const std::vector<std::string>& paths, std::vector<int>* codes);
// Flushes one closed file's data to the disk.
int dos_commit_file(const std::string& path);
int dos_close(int handle);
// Flushes a directory's entries (names created, renamed or deleted in it)
// to the disk.
int dos_commit_directory(const std::string& path);
// File date and time in DOS packed form (date: (year-1980)<<9 | month<<5 |
// day; time: hour<<11 | minute<<5 | seconds/2).
int dos_get_file_time(int handle, std::uint16_t* date, std::uint16_t* time);
// Sets the file's date and time (DOS packed form, local time); later writes
// through the handle move it on again, as on DOS.
int dos_set_file_time(int handle, std::uint16_t date, std::uint16_t time);

int dos_delete(const std::string& path);
int dos_rename(const std::string& from, const std::string& to);
// Renames `from` to `to` in one step, replacing `to` when it exists, so that
// `to` is never missing (the rewrite of a file through a temporary beside
// it). Both must be in the same directory tree of one device.
int dos_replace(const std::string& from, const std::string& to);
int dos_get_attributes(const std::string& path, int* attributes);
int dos_set_attributes(const std::string& path, int attributes);
int dos_make_directory(const std::string& path);

// What tells one file from another and a file from its later self: device
// and serial (inode) number, size and modification time in nanoseconds.
struct file_stamp {
    std::uint64_t device = 0;
    std::uint64_t serial = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const file_stamp&) const = default;
};
int dos_file_stamp(const std::string& path, file_stamp* stamp);
int dos_handle_stamp(int handle, file_stamp* stamp);

// The native absolute path of an existing directory, symbolic links and
// "." and ".." resolved: one spelling for every way of naming it.
int dos_native_directory(const std::string& path, std::string* native);

// Whether two DOS paths name the same directory (same device and inode).
int dos_same_directory(const std::string& a, const std::string& b, bool* same);

// Whether the entry a DOS path names lies inside the directory another DOS
// path names, once links and "." and ".." are followed. The entry itself need
// not exist, its directory must. Returns 0, 2 or 3 (the directory of either
// is missing) or 15.
int dos_path_within(const std::string& path, const std::string& directory, bool* within);

// Fault injection for tests: when set, the hook is asked before every
// mutating operation (write, commit, close of a written file, delete,
// rename, create) and may return a DOS error code to make it fail, 0 to go
// on, or end the process itself to simulate a crash at that moment.
// The path handed to the hook is the native path of the file (for a rename,
// the file being renamed; for a directory commit, the directory). A write
// whose hook returns fault_disk_full stores half its bytes and reports a
// short write, as on a full disk. The changes a hook lets happen can also be
// recorded as not yet durable, for power-cut tests (platform/page_cache.h).
enum class file_op { create, write, commit, close, remove, rename, set_attributes,
                     make_directory };
using fault_hook = int (*)(file_op op, const std::string& native_path);
constexpr int fault_disk_full = -1;
void set_fault_hook(fault_hook hook);

}  // namespace platform
