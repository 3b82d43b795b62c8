/*
 * Builds the teacher's class list in one pass over the "tov*" entries: the head of each item file
 * is read, class_list_description takes the description out of it, and the collected entries are
 * sorted at the end. With no match the list is empty.
 */
#include "classdesc/class_list.h"

#include "classdesc/messages.h"
#include "classdesc/menu_text.h"
#include "classdesc/text.h"
#include "platform/dos_files.h"
#include "platform/dos_find.h"
#include "toolkit/toolkit.h"

namespace classdesc {
std::vector<class_entry> build_class_list(const editor_paths& paths) {
    std::vector<class_entry> classes;
    platform::find_data found{};
    int rc =
        platform::dos_find_first(paths.teacher_dir() + "tov*", platform::attr_directory, &found);
    for (; rc == 0; rc = platform::dos_find_next(&found)) {
        const std::string id = found.name;
        const std::string path = paths.class_dir(id) + id + ".ITM";
        int handle = 0;
        int open_rc = platform::dos_open(path, platform::dos_read_only, false, &handle);
        if (open_rc != 0) {
            toolkit::clear_screen();
            report_dos_error(open_rc, path);
            continue;
        }
        std::string head(item_read_limit, '\0');
        std::size_t got = 0;
        const int read_rc = platform::dos_read(handle, head.data(), head.size(), &got);
        // Zero bytes without an error code are reported as a read fault, and end_program follows
        // because the box may return.
        if (got == 0) {
            platform::dos_close(handle);
            report_dos_error(read_rc != 0 ? read_rc : platform::dos_read_fault, path);
            end_program(exit_failed);
        }
        // class_list_description overwrites the last byte with "^", so the unused zeros of the
        // buffer must go first.
        head.resize(got);
        const int close_rc = platform::dos_close(handle);
        if (close_rc != 0) report_dos_error(close_rc, path);
        classes.push_back({id, class_list_description(head)});
    }
    platform::dos_find_close(&found);
    shell_sort(classes, [](const class_entry& a, const class_entry& b) {
        return compare_blind(a.description, b.description, 38) > 0;
    });
    return classes;
}

}  // namespace classdesc
