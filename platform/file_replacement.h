// Writing a file that others may be reading, or that must survive a failed
// write: the new contents go to a file beside the target (same directory, a
// hidden name that no directory search of the programs finds), which is
// flushed and renamed over the target only once it is whole. On any failure
// the new file is removed and the target stays as it was. A target that is
// a symbolic link is replaced where the link leads; a device or FIFO is
// written directly, as a file cannot be put in its place.
#pragma once

#include <string>

namespace platform {

struct file_replacement {
    int handle = 0;         // write the new contents here
    bool direct = false;    // a device or FIFO, opened itself
    std::string beside;     // native path of the new file
    std::string target;     // native path of the file it replaces
};

// Opens the new contents of `path` for writing (text mode as dos_create).
// The target must be one that dos_create could open: not a directory, not
// read-only. The new file takes the permission bits of the file it
// replaces. Returns 0 or a DOS error code.
int dos_begin_replacement(const std::string& path, bool text, file_replacement* r);

// Ends the writing: with `whole`, flushes, closes and renames the new file
// over its target; otherwise, or when any of that fails, closes and removes
// it. Returns 0 or the DOS error code of the first step that failed.
int dos_end_replacement(file_replacement* r, bool whole);

}  // namespace platform
