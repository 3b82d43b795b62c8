// The error codes DOS reports, the one numbering every program's texts are
// keyed by (each program keeps its own texts), and the codes the programs'
// file readers and writers add to them.
#pragma once

namespace platform {

enum dos_error : int {
    dos_ok = 0,
    dos_invalid_function = 1,
    dos_file_not_found = 2,
    dos_path_not_found = 3,
    dos_too_many_open_files = 4,
    dos_access_denied = 5,
    dos_invalid_handle = 6,
    dos_insufficient_memory = 8,
    dos_invalid_access = 12,
    dos_invalid_drive = 15,
    dos_remove_current_directory = 16,
    dos_not_same_device = 17,
    dos_no_more_files = 18,
    dos_write_protected = 19,
    dos_drive_not_ready = 21,
    dos_data_error = 23,
    dos_seek_error = 25,
    dos_write_fault = 29,
    dos_read_fault = 30,
    dos_general_failure = 31,
    dos_sharing_violation = 32,
    dos_lock_violation = 33,
    dos_network_request_not_supported = 50,
    dos_network_name_not_found = 53,
    dos_network_busy = 54,
    dos_network_device_gone = 55,
    dos_network_name_deleted = 64,
    dos_network_access_denied = 65,
    dos_file_exists = 80,
    dos_cannot_make_entry = 82,
};

// Codes of the programs' own beside DOS's: a read or write that moved fewer
// bytes than asked, and memory that could not be had.
constexpr int short_transfer = 14;
constexpr int no_memory = 255;

}  // namespace platform
