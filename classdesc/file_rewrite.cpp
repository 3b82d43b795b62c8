/*
 * Reads files whole and replaces them through a backup. replace_file writes the new content to the
 * backup, commits and closes it, renames it over the target and then commits the directory. The
 * first error code skips the later steps except the close and is the one returned.
 */
#include "classdesc/file_rewrite.h"

#include "classdesc/messages.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"

namespace classdesc {

int read_whole_file(const std::string& path, std::string* content) {
    content->clear();
    int handle = 0;
    int rc = platform::dos_open(path, platform::dos_read_only, false, &handle);
    if (rc != 0) return rc;
    char buffer[4096];
    for (;;) {
        std::size_t got = 0;
        rc = platform::dos_read(handle, buffer, sizeof buffer, &got);
        if (rc != 0 || got == 0) break;
        content->append(buffer, got);
    }
    const int close_rc = platform::dos_close(handle);
    // A read error outranks a close error; content then still holds the part read before it.
    return rc != 0 ? rc : close_rc;
}

std::string backup_name(const std::string& path) {
    const std::size_t name_start =
        path.find_last_of("\\/:") == std::string::npos ? 0 : path.find_last_of("\\/:") + 1;
    // The search starts after the last separator, so a dot in a directory name is not taken for
    // the extension. "DATA.TEXT" gives "DATA.TE!" and "A.B" gives "A.B!".
    const std::size_t dot = path.find('.', name_start);
    if (dot == std::string::npos) return path + ".!";
    const std::size_t extension = path.size() - dot - 1;
    return extension >= 3 ? path.substr(0, dot + 3) + "!" : path + "!";
}

int replace_file(const std::string& path, const std::string& backup, const std::string& content,
                 std::string* failed_path, const file_stamp* stamp) {
    *failed_path = path;
    int attributes = 0;
    // Checked before the backup is created, so a refusal leaves nothing to remove.
    if (platform::dos_get_attributes(path, &attributes) == 0 &&
        (attributes & platform::attr_read_only) != 0) {
        return platform::dos_access_denied;
    }
    *failed_path = backup;
    int handle = 0;
    int rc = platform::dos_create(backup, 0, false, &handle);
    if (rc != 0) return rc;
    std::size_t written = 0;
    rc = platform::dos_write(handle, content.data(), content.size(), &written);
    if (rc == 0 && written != content.size()) rc = platform::short_transfer;
    if (rc == 0 && stamp != nullptr) platform::dos_set_file_time(handle, stamp->date, stamp->time);
    // The bytes must be on disk before the rename, or a power cut could leave the name on a file
    // without its content.
    if (rc == 0) rc = platform::dos_commit(handle);
    const int close_rc = platform::dos_close(handle);
    if (rc == 0) rc = close_rc;
    if (rc == 0) {
        *failed_path = path;
        rc = platform::dos_replace(backup, path);
    }
    if (rc != 0) {
        platform::dos_delete(backup);
        return rc;
    }
    // The rename reaches the disk with its directory: without this a power
    // cut after the change was shown as saved could bring the old file back.
    return platform::dos_commit_directory(platform::directory_part(path));
}

}  // namespace classdesc
