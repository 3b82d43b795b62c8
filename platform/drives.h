// Drives: DOS paths mapped onto the Linux file system.
#pragma once

#include <string>

namespace platform {

// Path resolution: the native path that a DOS path names ("NAME:" drives
// mapped by TOV_DRIVE_<NAME>, "\" from the current drive's root, "/" native,
// anything else from the working directory; "\" and "/" both separate).
// Components that exist are matched without regard to case (the exact
// spelling first); a last component that does not exist keeps its spelling.
// Returns 0, 3 (a directory on the way is missing) or 15 (the drive is not
// mapped). An empty path names the working directory.
int resolve_path(const std::string& dos_path, std::string* native);

// Whether the native directory is the root of a mapped drive (or "/"): DOS
// reports no "." and ".." there.
bool is_drive_root(const std::string& native_directory);

}  // namespace platform
