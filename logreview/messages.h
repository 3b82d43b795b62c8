// The program's error texts: the DOS file-error box and its table of texts
// by the codes of platform/dos_errors.h.
#pragma once

#include <string>

namespace logreview {

// The DOS file-error box for a DOS error code and the file it concerns
// ("The disk is full.", "A disk I/O error has occurred.  Code: 6", ...);
// code 0 shows nothing. Waits for a key and removes the box.
void show_file_error(int dos_error_code, const std::string& file_name);

// The text show_file_error shows for a code, without its key line.
std::string file_error_text(int dos_error_code, const std::string& file_name);

}  // namespace logreview
