/*
 * Rebuilds the menus of a server drive from their templates, one pass after another: the user
 * menus kind by kind, then the class menus, then the teachers' application menus. run_menu_upgrade
 * lends one block of buffers to the passes, and a pass loads its templates over those of the pass
 * before, so no template view may be kept from one pass to the next. User and class menus go
 * through a menu_batch, which is committed after the last add; application menus are replaced one
 * at a time. Problems are reported on the way, and the run goes on.
 */
#include "menuupgrade/upgrade_run.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "menuupgrade/application_menu.h"
#include "menuupgrade/messages.h"
#include "menuupgrade/menu_batch.h"
#include "menuupgrade/result_lines.h"
#include "platform/dos_files.h"
#include "platform/dos_find.h"
#include "toolkit/screen.h"

namespace menuupgrade {

namespace {

struct user_menu_kind {
    int kind;
    const char* name;  // as "Updating ..." shows it
    const char* directory;
    const char* template1;
    const char* template2;  // nullptr: the kind has one template
};

// The order of the rows is the order of the passes and so of the result lines. A row with two
// templates needs both: if either fails to load, no menu of that kind is rebuilt.
constexpr user_menu_kind user_menu_kinds[] = {
    {administrator_menu, "ADMINISTRATOR menus.", "\\admin\\menus", "\\admin\\admins.mnu", nullptr},
    {student_menu, "STUDENT menus.", "\\students\\menus", "\\admin\\studentp.mnu",
     "\\admin\\students.mnu"},
    {generic_menu, "GENERIC menus.", "\\generics\\menus", "\\admin\\generics.mnu", nullptr},
    {teacher_menu, "TEACHER menus.", "\\teachers\\menus", "\\admin\\teachers.mnu", nullptr},
};

constexpr const char* classes_directory = "\\classes";
constexpr const char* class_student_template = "\\admin\\class_s.mnu";
constexpr const char* class_teacher_template = "\\admin\\class_t.mnu";
constexpr const char* application_template = "\\admin\\app_t.mnu";
// The name is passed over in the directory of every kind, not only the administrators'.
constexpr const char* sysop_menu = "sysop___.__#";
// Compared with == as well as used for the search: a directory search also returns plain files,
// and the comparison sorts them out.
constexpr int plain_directory = platform::attr_directory;

struct entry {
    std::string name;
    int attributes;
};

// Every entry that the search finds, in its order. The whole list is taken
// before the run changes the directory.
std::vector<entry> find_entries(const std::string& pattern, int attributes) {
    std::vector<entry> entries;
    platform::find_data found;
    // Any code but dos_ok ends the list, so a missing directory gives an empty vector and no
    // message.
    int code = platform::dos_find_first(pattern, attributes, &found);
    while (code == platform::dos_ok) {
        entries.push_back({found.name, found.attributes});
        code = platform::dos_find_next(&found);
    }
    platform::dos_find_close(&found);
    return entries;
}

// A subdirectory search lists these two as well; taken as a class, ".." would lead back up to the
// teacher's parent directory.
bool dot_entry(const std::string& name) { return name == "." || name == ".."; }

// With equal lengths, a match at position 0 covers the whole name; without the length test a
// longer name that merely begins with b would pass.
bool same_name(const std::string& a, const char* b) {
    std::string_view other(b);
    if (a.size() != other.size()) return false;
    return find_blind(a, 0, other) == 0;
}

void say_template_not_loaded() { report_problem("Could not load a menu template into memory!"); }
void say_template_damaged() { report_problem("Menu template is damaged!"); }

// Renames every "@" file of a user menu directory to its "#" name: new menus
// that a run stopped part way left where it had deleted the old ones.
void rename_new_menus(const std::string& directory) {
    for (const entry& file : find_entries(directory + "\\*.??@", 0)) {
        std::string from = directory + "\\" + file.name;
        std::string to = from;
        // The search pattern ends in "@", so the last character is the one to change: KIM_____.__@
        // becomes KIM_____.__#.
        to.back() = '#';
        report_file_problem(platform::dos_rename(from, to), from);
    }
}

void upgrade_user_menus(const user_menu_kind& user, upgrade_buffers& buffers) {
    report_progress(std::string("Please Wait ... Updating ") + user.name + "\n");
    std::string directory = user.directory;
    std::vector<entry> files = find_entries(directory + "\\*.??#", 0);
    // Without a menu the templates are not even opened, so a missing template is no problem for an
    // empty directory.
    if (!files.empty()) {
        menu_templates templates;
        // The two templates have a buffer each, as both must be in memory while the menus are
        // rebuilt. If the first fails, the second is not tried.
        bool loaded = load_menu_text(user.template1, buffers.template1, &templates.first) &&
                      (user.template2 == nullptr ||
                       load_menu_text(user.template2, buffers.template2, &templates.second));
        if (!loaded) {
            say_template_not_loaded();
        } else {
            menu_batch batch;
            bool damaged = false;
            bool first = true;
            for (const entry& file : files) {
                if (same_name(file.name, sysop_menu)) continue;
                int result = batch.add(directory + "\\" + file.name, user.kind, templates, buffers);
                // Only the first menu handed to the batch can end the kind; a skipped sysop menu
                // does not use up that turn.
                if (first && result == template_damaged) {
                    damaged = true;
                    break;
                }
                first = false;
            }
            // Also reached after the break. It must come before rename_new_menus, which would
            // otherwise find "@" files that the batch has still to put in place.
            batch.commit();
            if (damaged) say_template_damaged();
        }
    }
    // Runs even when there was no "#" file or no template: a stopped run may have left nothing but
    // the "@" file of a menu.
    rename_new_menus(directory);
}

void upgrade_class_menus(upgrade_buffers& buffers) {
    menu_templates templates;
    if (!load_menu_text(class_student_template, buffers.template1, &templates.first) ||
        !load_menu_text(class_teacher_template, buffers.template2, &templates.second)) {
        say_template_not_loaded();
        return;
    }
    // The class menus are one batch; a damaged template ends it.
    menu_batch batch;
    bool damaged = false;
    std::string root = classes_directory;
    for (const entry& teacher : find_entries(root + "\\*.*", plain_directory)) {
        // The break further down leaves only the loop over one teacher's classes; this one ends
        // the loop over the teachers.
        if (damaged) break;
        if (dot_entry(teacher.name)) continue;
        std::string teacher_directory = root + "\\" + teacher.name;
        for (const entry& class_entry :
             find_entries(teacher_directory + "\\*.*", plain_directory)) {
            if (class_entry.attributes != plain_directory || dot_entry(class_entry.name)) continue;
            std::string class_directory = teacher_directory + "\\" + class_entry.name;
            // A damaged student template keeps the teacher menu of the class from being added. Any
            // other failure, such as a missing s.mnu, still lets t.mnu have its turn.
            if (batch.add(class_directory + "\\s.mnu", class_student_menu, templates, buffers) ==
                    template_damaged ||
                batch.add(class_directory + "\\t.mnu", class_teacher_menu, templates, buffers) ==
                    template_damaged) {
                damaged = true;
                break;
            }
        }
    }
    batch.commit();
    if (damaged) say_template_damaged();
}

// The application menu is written beside the old one under this name, which
// no other file of the system matches, and then renamed over it.
std::string temporary_menu_path(const std::string& path) {
    std::string temporary = path;
    temporary.back() = '~';
    return temporary;
}

// Writes the teacher's application menu beside the old one, commits it and
// puts it in the old one's place, so that the old menu stays whole until the
// new one is complete. Returns whether it was written.
bool replace_application_menu(const std::string& path, std::string_view menu) {
    // A read-only menu stays, as it would if it were created over.
    int attributes = 0;
    // If the attributes cannot be read, as when the teacher has no menu yet, the write goes ahead.
    if (platform::dos_get_attributes(path, &attributes) == platform::dos_ok &&
        (attributes & platform::attr_read_only) != 0) {
        report_file_problem(platform::dos_access_denied, path);
        return false;
    }
    const std::string temporary = temporary_menu_path(path);
    // The old menu has not been touched at this point; only the temporary file has to go.
    if (write_menu_file(temporary, menu) != platform::dos_ok) {
        platform::dos_delete(temporary);
        return false;
    }
    const int code = platform::dos_replace(temporary, path);
    if (code != platform::dos_ok) {
        report_file_problem(code, path);
        platform::dos_delete(temporary);
        return false;
    }
    return true;
}

void create_application_menus(upgrade_buffers& buffers) {
    report_progress("Please Wait ... Creating TEACHER application menus.\n");
    std::string_view tmpl;
    // A failed load does not end the pass: the loop still clears away temporary files and then
    // skips the writing.
    const bool loaded = load_menu_text(application_template, buffers.template1, &tmpl);
    if (!loaded) say_template_not_loaded();
    std::string root = classes_directory;
    for (const entry& teacher : find_entries(root + "\\*.*", plain_directory)) {
        if (teacher.attributes != plain_directory || dot_entry(teacher.name)) continue;
        std::string path = root + "\\" + teacher.name + "\\" + teacher.name + "-";
        // What a run stopped part way through the write left behind.
        const int code = platform::dos_delete(temporary_menu_path(path));
        // Finding nothing to delete is the usual case and no problem.
        if (code != platform::dos_file_not_found) report_file_problem(code, temporary_menu_path(path));
        if (!loaded) continue;
        std::string menu = make_application_menu(tmpl, teacher.name);
        bool written = replace_application_menu(path, menu);
        if (!written) count_failed_menu();
        write_result_line((written ? "Created teacher application menu file:  "
                                   : "******** ERROR creating teacher application menu file:  ") +
                              path,
                          "STANDARD OUT");
    }
}

// The block comes from calloc, so it must go back through free; the default deleter would use
// delete.
struct free_block {
    void operator()(upgrade_buffers* block) const { std::free(block); }
};

}  // namespace

int run_menu_upgrade() {
    // calloc reports a shortage as a null pointer, which is tested below, and runs no constructor:
    // upgrade_buffers has to stay a type that zero bytes make valid.
    std::unique_ptr<upgrade_buffers, free_block> buffers(
        static_cast<upgrade_buffers*>(std::calloc(1, sizeof(upgrade_buffers))));
    if (!buffers) {
        report_problem("Not enough memory to run this program!");
        return exit_no_memory;
    }
    // The count may already stand above zero when the run begins, so the exit code rests on the
    // difference.
    const int problems_before = problems_reported();
    for (const user_menu_kind& user : user_menu_kinds) upgrade_user_menus(user, *buffers);
    upgrade_class_menus(*buffers);
    create_application_menus(*buffers);
    return problems_reported() > problems_before ? exit_problems : 0;
}

}  // namespace menuupgrade
