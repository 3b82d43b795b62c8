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
