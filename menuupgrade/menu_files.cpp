/*
 * Carries menu text between the disk and fixed buffers. Loading fills the caller's buffer and
 * returns a view into it, so that view holds only until the buffer is filled again. An upgrade
 * builds the new text wholly in memory before writing it out. An opened handle is closed on
 * success and failure alike, and the first error code is the one reported.
 */
#include "menuupgrade/menu_files.h"

#include "menuupgrade/messages.h"
#include "platform/dos_files.h"

namespace menuupgrade {

bool load_menu_text(const std::string& path, menu_buffer& buffer, std::string_view* text) {
    int attributes = 0;
    if (platform::dos_get_attributes(path, &attributes) == platform::dos_ok &&
        (attributes & platform::attr_read_only)) {
        platform::dos_set_attributes(path, attributes & ~platform::attr_read_only);
    }
    int handle = -1;
    int code = platform::dos_open(path, platform::dos_read_only, true, &handle);
    if (code != platform::dos_ok) {
        report_file_problem(code, path);
        return false;
    }
    std::size_t got = 0;
    std::size_t part = 1;
    // A read may bring fewer bytes than asked for, so reading goes on until one brings none;
    // `part` starts at 1 to let the first pass in.
    while (code == platform::dos_ok && got < buffer.size() && part != 0) {
        code = platform::dos_read(handle, buffer.data() + got, buffer.size() - got, &part);
        if (code == platform::dos_ok) got += part;
    }
    // One byte more tells a file that does not fit.
    std::size_t more = 0;
    // With 5000 bytes read, a probe that gets nothing accepts the file; a byte from it makes the
    // load fail without a message.
    if (code == platform::dos_ok && got == buffer.size()) {
        char probe = 0;
        code = platform::dos_read(handle, &probe, 1, &more);
    }
    int close_code = platform::dos_close(handle);
    if (code == platform::dos_ok) code = close_code;
    if (code != platform::dos_ok) {
        report_file_problem(code, path);
        return false;
    }
    if (more != 0) return false;
    *text = std::string_view(buffer.data(), got);
    return true;
}

int write_menu_file(const std::string& path, std::string_view text, commit_timing commit) {
    int handle = -1;
    int code = platform::dos_create(path, 0, true, &handle);
    if (code != platform::dos_ok) {
        report_file_problem(code, path);
        return code;
    }
    std::size_t written = 0;
    code = platform::dos_write(handle, text.data(), text.size(), &written);
    if (code == platform::dos_ok && written != text.size()) code = platform::short_transfer;
    // On the disk before the old file goes, so that a crash leaves one of them whole.
    if (code == platform::dos_ok) {
        code = commit == commit_timing::now ? platform::dos_commit(handle)
                                            : platform::dos_start_commit(handle);
    }
    int close_code = platform::dos_close(handle);
    if (code == platform::dos_ok) code = close_code;
    report_file_problem(code, path);
    return code;
}

int upgrade_menu(int kind, const menu_templates& templates, std::string_view old_menu,
                 const std::string& new_path, menu_buffer& new_menu) {
    menu_writer out{new_menu.data(), new_menu.size()};
    int result = build_upgraded_menu(kind, templates, old_menu, out);
    // The write stands first in the condition so that it runs whatever the build returned; a build
    // result other than upgrade_done is kept even if the write fails too.
    if (write_menu_file(new_path, out.text(), commit_timing::later) != platform::dos_ok &&
        result == upgrade_done) {
        result = upgrade_failed;
    }
    return result;
}

}  // namespace menuupgrade
