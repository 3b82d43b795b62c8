#include "menuupgrade/menu_batch.h"

#include "menuupgrade/result_lines.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"

namespace menuupgrade {

namespace {

// What deleting the old menu would refuse: a missing file, a directory or a
// read-only file. The old menu is then left as it is.
int old_menu_problem(const std::string& path) {
    int attributes = 0;
    const int code = platform::dos_get_attributes(path, &attributes);
    if (code != platform::dos_ok) return code;
    if (attributes & (platform::attr_read_only | platform::attr_directory)) {
        return platform::dos_access_denied;
    }
    return platform::dos_ok;
}

}  // namespace

int menu_batch::add(const std::string& path, int kind, const menu_templates& templates,
                    upgrade_buffers& buffers) {
    menu m{path, path, upgrade_failed, {}};
    m.new_path.back() = '@';
    {
        problem_hold hold(&m.problems);
        std::string_view old_menu;
        if (load_menu_text(path, buffers.old_menu, &old_menu)) {
            m.result = upgrade_menu(kind, templates, old_menu, m.new_path, buffers.new_menu);
            if (m.result != upgrade_done) {
                report_file_problem(platform::dos_delete(m.new_path), m.new_path);
            }
        }
    }
    const int result = m.result;
    menus_.push_back(std::move(m));
    return result;
}

void menu_batch::put_in_place(menu& m) {
    // The old menu would not have been deleted: it stays, and so does the
    // new file, which the next run writes again.
    if (const int code = old_menu_problem(m.path)) {
        report_file_problem(code, m.path);
        m.result = upgrade_failed;
        return;
    }
    if (const int code = platform::dos_replace(m.new_path, m.path)) {
        report_file_problem(code, m.new_path);
        report_file_problem(platform::dos_delete(m.new_path), m.new_path);
        m.result = upgrade_failed;
    }
}

void menu_batch::commit() {
    // Every new menu on the disk before any old one goes.
    std::vector<menu*> written;
    std::vector<std::string> paths;
    for (menu& m : menus_) {
        if (m.result != upgrade_done) continue;
        written.push_back(&m);
        paths.push_back(m.new_path);
    }
    std::vector<int> codes;
    platform::dos_commit_files(paths, &codes);
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (codes[i] == platform::dos_ok) continue;
        menu& m = *written[i];
        problem_hold hold(&m.problems);
        report_file_problem(codes[i], m.new_path);
        report_file_problem(platform::dos_delete(m.new_path), m.new_path);
        m.result = upgrade_failed;
    }
    std::vector<std::string> directories;
    for (menu& m : menus_) {
        show_held_problems(m.problems);
        if (m.result == upgrade_done) put_in_place(m);
        if (m.result != upgrade_done) count_failed_menu();
        write_result_line((m.result == upgrade_done ? "Upgraded menu file:  "
                                                    : "******** ERROR upgrading menu file:  ") +
                              m.path,
                          "standard out");
        std::string directory = platform::directory_part(m.path);
        if (directories.empty() || directories.back() != directory) {
            directories.push_back(std::move(directory));
        }
    }
    // The renames on the disk before the run reports its end.
    for (const std::string& directory : directories) {
        report_file_problem(platform::dos_commit_directory(directory), directory);
    }
    menus_.clear();
}

}  // namespace menuupgrade
