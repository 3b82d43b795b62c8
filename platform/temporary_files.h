// Files of one run of a program in the temporary directory: each created
// exclusively under a name of its own, readable and writable by the user
// alone, and removed when the run ends (by exit or by a deadly signal)
// unless the program removed it before.
#pragma once

#include <string>

namespace platform {

// TMPDIR, else /tmp.
std::string temporary_directory();

// A new file in the temporary directory whose name begins with `prefix`;
// *path is its native path. Returns 0 or a DOS error code.
int dos_create_temporary(const std::string& prefix, bool text, int* handle, std::string* path);

// Deletes a file of dos_create_temporary (closed or not, its handle is the
// caller's) and forgets it. Returns 0 or a DOS error code.
int dos_remove_temporary(const std::string& path);

// Removes every temporary file still there; safe inside a signal handler.
void remove_temporary_files();

// A name of `length` letters and digits drawn at random, for names no other
// run picks.
std::string random_name_part(std::size_t length);

}  // namespace platform
