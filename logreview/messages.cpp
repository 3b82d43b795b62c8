/*
 * Turns DOS error codes into sentences for the user and shows them in a box. The wording sits in
 * one switch, apart from the display, so the text can be had without a screen.
 */
#include "logreview/messages.h"

#include "logreview/key_box.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace logreview {

using namespace toolkit;

std::string file_error_text(int code, const std::string& file_name) {
    switch (code) {
        case platform::dos_ok:
            return "";
        case platform::dos_invalid_function:
            return "The file, " + file_name + ", is locked, so it cannot be accessed it at this time.";
        // A directory search that ran out counts as a missing file.
        case platform::dos_file_not_found:
        case platform::dos_no_more_files:
            return "The file, " + file_name + ", was not found.";
        case platform::dos_too_many_open_files:
            return "Too many files are open.";
        case platform::dos_access_denied:
            return "No room in the directory for the output file.";
        case platform::short_transfer:  // a write that stored fewer bytes than asked
            return "The disk is full.";
        case platform::dos_write_protected:
            return "The disk is write protected.";
        case platform::dos_drive_not_ready:
            return "Drive Not Ready.";
        // Codes without a case of their own keep their number in the text, so that they can be
        // told apart.
        default:
            return "A disk I/O error has occurred.  Code: " + std::to_string(code);
    }
}

void show_file_error(int code, const std::string& file_name) {
    // Leaves before the cursor is hidden, so a success code changes nothing on the screen.
    if (code == platform::dos_ok) {
        return;
    }
    // The file name is the teacher's typing: it must show as it stands.
    hide_cursor();
    show_naming_box("", file_error_text(code, file_name), "$b[Esc]=Continue$b", 'E');
}

}  // namespace logreview
