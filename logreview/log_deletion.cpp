#include "logreview/log_deletion.h"

#include "logreview/key_box.h"
#include "platform/dos_files.h"
#include "platform/ascii.h"
#include "toolkit/toolkit.h"

namespace logreview {

using namespace toolkit;

namespace {

const char delete_error_box[] = "$tFILE ERROR!$tUnable to delete log file.$b[Esc]=Continue.$b";
constexpr int semaphore_timeout = 65535;

// The confirmation: true on Y, false on N; other keys beep.
bool confirmed(const std::string& name) {
    const std::string text = "$tDeleting log file for:$t$c" + name + "$c$n$cAre you sure?$c" +
                             "$b[Y]=Yes       [N]=No$b";
    show_message(text.c_str(), text.size(), '$', 'W');
    int key = 0;
    for (;;) {
        key = platform::ascii_upper(wait_key());
        if (key == 'Y' || key == 'N') break;
        beep(300, 4);
    }
    remove_message();
    return key == 'Y';
}

}  // namespace

int delete_log(const std::string& path, const std::string& name) {
    std::uint32_t handle = 0;
    // The handle counts only after a successful open, so this flag also guards the signal and
    // close below.
    const bool opened = semaphore_open(name.c_str(), 1, &handle) == 0;
    if (opened) semaphore_wait(handle, semaphore_timeout);
    const int rc = platform::dos_delete(path);
    if (opened) {
        semaphore_signal(handle);
        semaphore_close(handle);
    }
    return rc;
}

int deletion_pass(const startup_info& info, const class_lists& lists, review_marks& marks) {
    for (std::size_t position = 0; position < lists.with_logs.size(); ++position) {
        if (marks[position] != 2) continue;
        marks[position] = 0;
        const std::string& entry = lists.entries[lists.with_logs[position]];
        const roster_entry student = student_entry(entry);
        // The log the lists were built from, in the data directory.
        const std::string path = log_path(info, entry);
        const std::string name = log_file_stem(student) + "@";
        if (!confirmed(display_name(student))) continue;
        // A log already gone (another session, or the summarizer, deleted
        // it since the lists were made) is as good as deleted.
        if (const int rc = delete_log(path, name); rc != 0 && rc != platform::dos_file_not_found) {
            show_key_box(delete_error_box, 'E');
            return 1;
        }
    }
    return 0;
}

}  // namespace logreview
