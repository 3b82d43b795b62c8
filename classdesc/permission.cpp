/*
 * Keeps one permission letter as the first byte of a file in the class directory, converting
 * between letter and byte with the formats helpers. Reading falls back to "Y"; writing clears the
 * read-only attribute, then opens, writes and closes. A failed read or write goes to
 * report_dos_error, which may end the program instead of returning.
 */
#include "classdesc/permission.h"

#include <cstdint>

#include "classdesc/messages.h"
#include "formats/class_index.h"
#include "platform/dos_files.h"

namespace classdesc {
namespace {

const char permission_file[] = "CLASINFO.TOV";

}  // namespace

// class_dir must end in its separator, since the file name is simply appended. Any failed open
// gives "Y" without a message, and an empty file gives "Y" too.
char read_permission(const std::string& class_dir) {
    const std::string path = class_dir + permission_file;
    int handle = 0;
    if (platform::dos_open(path, platform::dos_read_only, false, &handle) != 0) return 'Y';
    std::uint8_t byte = 0;
    std::size_t got = 0;
    const int rc = platform::dos_read(handle, &byte, 1, &got);
    char letter = 'Y';
    if (rc != 0) {
        report_dos_error(rc, path);
    } else if (got == 1) {
        letter = formats::permission_letter(byte);
    }
    platform::dos_close(handle);
    return letter;
}

void write_permission(const std::string& class_dir, char letter) {
    const int value = formats::permission_byte(letter);
    if (value < 0) return;
    const std::string path = class_dir + permission_file;
    int attributes = 0;
    if (platform::dos_get_attributes(path, &attributes) == 0) {
        platform::dos_set_attributes(path, attributes & ~platform::attr_read_only);
    }
    // One byte written in place: no reader can find it half written.
    int handle = 0;
    int rc = platform::dos_open(path, platform::dos_write_only, false, &handle);
    // Creating only when the file is missing keeps the bytes after the first in an existing one.
    if (rc == platform::dos_file_not_found) {
        rc = platform::dos_create(path, 0, false, &handle);
    }
    if (rc != 0) {
        report_dos_error(rc, path);
        return;
    }
    const auto byte = static_cast<std::uint8_t>(value);
    std::size_t written = 0;
    rc = platform::dos_write(handle, &byte, 1, &written);
    // A short write can come back with rc 0, so the count has to be turned into an error code.
    if (rc == 0 && written != 1) rc = platform::short_transfer;
    if (rc != 0) report_dos_error(rc, path);
    rc = platform::dos_close(handle);
    if (rc != 0) report_dos_error(rc, path);
}

}  // namespace classdesc
