#include "classdesc/regenerate.h"

#include "classdesc/messages.h"
#include "classdesc/file_rewrite.h"
#include "classdesc/menu_text.h"
#include "formats/roster.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace classdesc {
namespace {

constexpr int menu_file_timeout = 65535;

// Reads a file whole, trying again after the DOS error box while that
// fails. A file that is not there is left alone: false.
bool read_or_skip(const std::string& path, std::string* content) {
    for (;;) {
        const int rc = read_whole_file(path, content);
        if (rc == 0) return true;
        report_dos_error(rc, path);
        if (rc == platform::dos_file_not_found || rc == platform::dos_path_not_found) return false;
    }
}

// Replaces the file, trying again after the DOS error box while that
// fails (the box ends the program for most failures).
void replace_or_retry(const std::string& path, const std::string& backup,
                      const std::string& content) {
    for (;;) {
        std::string failed;
        const int rc = replace_file(path, backup, content, &failed);
        if (rc == 0) return;
        report_dos_error(rc, failed);
    }
}

// Whether a roster's menu path lies on the server drive. A path whose
// directory is missing is left to the rewrite, which reports it.
bool inside_server(const std::string& path) {
    bool within = false;
    const int rc = platform::dos_path_within(path, server_root, &within);
    return rc == platform::dos_file_not_found || rc == platform::dos_path_not_found ||
           (rc == 0 && within);
}

// Why a roster's path is no file to rewrite, or nothing when it is one: a
// roster is outside input, and only a user's menu file on the server drive,
// in a path DOS can take, carries a class's entry line.
std::string refusal_of(const std::string& path) {
    if (!is_user_menu_name(path) || path.size() > platform::dos_path_length) {
        return "is not a user's menu file";
    }
    if (!inside_server(path)) return "is not on the server drive";
    return "";
}

void warn_not_rewritten(const std::string& path, const std::string& refusal) {
    std::string text = "The menu file, " + path + ", " + refusal + " and is not changed.";
    const char e = toolkit::markup_escape(text);
    text =
        e + std::string("tWARNING") + e + "t" + text + e + "n" + e + "nPress any key to continue.";
    toolkit::remove_message();
    show_box_and_wait(text, 'W', e);
    show_please_wait();
}

void rewrite_title_line(const std::string& path, const description_change& change) {
    std::string content;
    if (!read_or_skip(path, &content)) return;
    replace_or_retry(path, backup_name(path),
                     rewrite_title(content, change.old_description, change.new_description));
}

// The copy of the teacher's batch file to the teacher's menu file, with its
// date and time. Failures are not reported: the copy is made again at the
// next change.
void copy_batch_file(const editor_paths& paths) {
    const std::string from = paths.batch_file();
    int handle = 0;
    if (platform::dos_open(from, platform::dos_read_only, false, &handle) != 0) return;
    file_stamp stamp{};
    platform::dos_get_file_time(handle, &stamp.date, &stamp.time);
    platform::dos_close(handle);
    std::string content;
    if (read_whole_file(from, &content) != 0) return;
    const std::string to = paths.teacher_menu_file();
    std::string failed;
    replace_file(to, backup_name(to), content, &failed, &stamp);
}

void rewrite_item_file(const editor_paths& paths, const description_change& change) {
    const std::string dir = paths.class_dir(change.class_id);
    const std::string path = dir + change.class_id + ".ITM";
    std::string content;
    if (!read_or_skip(path, &content)) return;
    replace_or_retry(path, dir + change.class_id + ".BAK",
                     item_file_with(content, change.new_description));
}

}  // namespace

std::vector<std::string> rewrite_targets(const editor_paths& paths, const std::string& class_id) {
    std::vector<std::string> targets;
    const std::string roster = paths.class_dir(class_id) + class_id + ".USE";
    int handle = 0;
    if (platform::dos_open(roster, platform::dos_read_only, false, &handle) == 0) {
        for (;;) {
            std::string record(formats::roster_record_size, '\0');
            std::size_t got = 0;
            const int rc = platform::dos_read(handle, record.data(), record.size(), &got);
            if (rc != 0) {
                report_dos_error(rc, roster);
                continue;
            }
            if (got == 0) break;
            record.resize(got);
            const std::string path = formats::roster_menu_path(
                reinterpret_cast<const std::uint8_t*>(record.data()), record.size());
            if (!path.empty()) targets.push_back(path);
        }
        platform::dos_close(handle);
    }
    targets.push_back(paths.batch_file());
    return targets;
}

int rewrite_entry_line(const editor_paths& paths, const description_change& change,
                       const std::string& target) {
    std::uint32_t semaphore = 0;
    if (toolkit::semaphore_open(target.c_str(), 1, &semaphore) != 0) return code_semaphore_failed;
    if (toolkit::semaphore_wait(semaphore, menu_file_timeout) != 0) {
        toolkit::semaphore_close(semaphore);
        return code_semaphore_failed;
    }
    std::string content;
    int rc = read_whole_file(target, &content);
    if (rc == 0) {
        const std::string rest = entry_line_rest(change.new_description, paths.teacher_id,
                                                 change.class_id, is_batch_target(target));
        std::string failed_path;
        rc = replace_file(target, backup_name(target),
                          rewrite_entry_lines(content, change.old_description, rest), &failed_path);
    }
    toolkit::semaphore_signal(semaphore);
    toolkit::semaphore_close(semaphore);
    return rc;
}

void regenerate(const editor_paths& paths, const description_change& change) {
    if (change.old_description.empty()) return;
    const std::vector<std::string> targets = rewrite_targets(paths, change.class_id);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string& target = targets[i];
        // The teacher's own batch file, last, may lie anywhere.
        const std::string refusal = i + 1 < targets.size() ? refusal_of(target) : "";
        if (!refusal.empty()) {
            warn_not_rewritten(target, refusal);
            continue;
        }
        const int rc = rewrite_entry_line(paths, change, target);
        if (rc != 0) report_dos_error(rc, target);
    }
    const std::string dir = paths.class_dir(change.class_id);
    rewrite_title_line(dir + "S.MNU", change);
    rewrite_title_line(dir + "T.MNU", change);
    copy_batch_file(paths);
    rewrite_item_file(paths, change);
}

}  // namespace classdesc
