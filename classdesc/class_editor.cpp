/*
 * Lets a teacher pick one of their classes from a full-screen list and change its description and
 * message permission in a two-field form. run_class_editor checks the parameters, loads the list
 * and repeats list_cycle, which hands the chosen class to edit_class. A changed description goes
 * through the class index first, and only once the index is saved are the dependent files
 * regenerated and the list reloaded. The toolkit's panes, fields and text buffers are statics
 * shared by these functions, so there can be one list and one form at a time, and load_classes
 * must run before the list is shown.
 */
#include "classdesc/class_editor.h"

#include <cstring>

#include "classdesc/class_index.h"
#include "classdesc/messages.h"
#include "classdesc/permission.h"
#include "classdesc/regenerate.h"
#include "classdesc/text.h"
#include "platform/ascii.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/session.h"
#include "toolkit/toolkit.h"

namespace classdesc {
namespace {

// The limit in characters, without the terminator. The width and maximum of description_field
// repeat it as 38, so the three must change together.
constexpr std::size_t description_size = 38;

toolkit::help_record help{.help_file = "TOVCDES0.HLP", .help_escape = '^'};

using toolkit::char_keys;
using toolkit::key_esc;
using toolkit::key_f10;
using toolkit::scan_keys;

// The screens: static records as the toolkit takes them.
std::vector<const char*> list_items;
// The items and their count are filled in by load_classes. After the window ends, list_cycle reads
// the key that ended it and the highlighted item from here.
toolkit::list_pane class_pane{
    .pane_index = 1, .item_count = 0, .pane_title = "Class Descriptions", .home_text = "Home",
    .pgup_text = "PgUp", .end_text = "End", .pgdn_text = "PgDn",
    .counter_text = "Highlighted Item \xff of ", .current_item = 0, .top_item = 0,
    .exit_chars = char_keys<key_esc>, .exit_scans = scan_keys<key_f10>, .blocked_chars = "",
    .blocked_scans = ""};
toolkit::window_desc list_window{
    .left = 1, .top = 1, .right = 80, .bottom = 25, .title = "Modify Class Information Utility",
    .subtitle = "", .key_line = "[F1]=Help  [F10]=Modify Highlighted  [Esc]=Exit", .help = &help,
    .colours = toolkit::standard_colours, .pane_count = 1, .current_pane = 1,
    .first_pane = &class_pane};

// Has no items and no current one: the window around it is a backdrop, and the keys of the edit
// screen are read by run_form.
toolkit::list_pane form_pane{
    .pane_index = 1, .item_count = 0, .pane_title = "", .home_text = "", .pgup_text = "",
    .end_text = "", .pgdn_text = "", .current_item = -1, .top_item = 0,
    .exit_chars = char_keys<key_esc>, .exit_scans = scan_keys<key_f10>, .blocked_chars = "",
    .blocked_scans = ""};
toolkit::window_desc edit_window{
    .left = 1, .top = 1, .right = 80, .bottom = 25, .title = "Modify Class Information Utility",
    .subtitle = "", .key_line = "[F1]=Help  [F10]=Save Changes  [Esc]=Exit", .help = &help,
    .colours = toolkit::standard_colours, .pane_count = 1, .current_pane = 0,
    .first_pane = &form_pane};

// Room for the 96 characters 0x20 to 0x7F and a terminator: 0x7F - 0x20 is 95, plus 2 gives 97.
// run_class_editor fills it before a form can use it.
char description_chars[0x7F - 0x20 + 2];
// The form edits this buffer in place. edit_class fills it once on entry, so what the user typed
// is still there when the form comes back after a refusal.
char description_text[description_size + 1];
char permission_text[2];
// Takes either case and a blank; run_edit_form raises the letter to upper case afterwards. It
// stands before description_field because that one links to it as its next field.
toolkit::form_field permission_field{
    .field_row = 14, .field_col = 68, .field_width = 1, .field_max = 1,
    .field_text = permission_text, .field_chars = " ANYany", .field_help = "tovmdmsg.hlp"};
toolkit::form_field description_field{
    .field_row = 11, .field_col = 31, .field_width = 38, .field_max = 38,
    .field_text = description_text, .field_chars = description_chars, .field_help = "tovcdes1.hlp",
    .next_field = &permission_field};

const char no_classes[] = "There are no classes for this user at this time.$b[Esc] = Continue$b";
const char no_description[] = "You must provide a Class Description.$n[Esc] = Continue";
const char not_unique[] = "Enter a unique description.$n$nPress any key to continue.";
const char parameter_error[] =
    "$tPARAMETER ERROR$tThe teacher id must be a user id in file-name form, such as "
    "SMITH_JO.__.$b[Esc]=Continue.$b";
const char environment_error[] =
    "$tENVIRONMENT ERROR$tThe menu variable V is missing.$b[Esc]=Continue.$b";
const char batch_path_error[] =
    "$tPARAMETER ERROR$tV gives a batch file path over 64 characters.$b[Esc]=Continue.$b";
const char no_index_record[] =
    "$tCLASS INDEX$tThe class index holds no entry for this class.$b[Esc]=Continue$b";

// A path ending in ":" is left as it is, since a backslash there would turn a drive's current
// directory into its root: "T:" stays "T:", while "SYS:ADMIN" becomes "SYS:ADMIN\". An empty path
// stays empty.
std::string with_separator(std::string dir) {
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/' && dir.back() != ':') dir += '\\';
    return dir;
}

// The parameters and V; false after the box that refuses them.
bool take_parameters(int argc, const char* const* argv, editor_paths* paths) {
    // The count is tested first, so argv[1] is not looked at when no parameter was given.
    if (argc < 2 || !platform::is_dos_name(argv[1])) {
        show_box_and_wait(parameter_error, 'E');
        return false;
    }
    paths->teacher_id = argv[1];
    paths->admin_dir = argc > 2 ? with_separator(argv[2]) : "SYS:ADMIN\\";
    paths->classes_root = argc > 3 ? with_separator(argv[3]) : "SYS:CLASSES\\";
    // An empty V names no batch file: as good as unset.
    if (!platform::get_environment("V", &paths->menu_prefix) || paths->menu_prefix.empty()) {
        show_box_and_wait(environment_error, 'E');
        return false;
    }
    // Must follow the reading of V, from which the batch file's path is built. With "g.bat" added,
    // a prefix of 59 characters gives 64 and passes; one of 60 is refused.
    if (paths->batch_file().size() > platform::dos_path_length) {
        show_box_and_wait(batch_path_error, 'E');
        return false;
    }
    return true;
}

// The pane holds bare pointers into the description strings of state.classes. Whenever that vector
// or one of its strings changes, the pointers dangle until this has run again.
void load_classes(editor_state& state) {
    state.classes = build_class_list(state.paths);
    list_items.clear();
    for (const class_entry& c : state.classes) list_items.push_back(c.description.c_str());
    // Taken only after the last push_back, because a growing vector may move its array.
    class_pane.items = list_items.data();
    class_pane.item_count = static_cast<int>(list_items.size());
}

// The columns are matched to the form's fields: the first label is 24 characters from column 6, so
// it ends at 29 and leaves column 30 free before the field at 31. The second ends at 66, before
// the field at 68.
void draw_edit_window() {
    toolkit::run_window(edit_window, nullptr);
    const struct {
        int row, column;
        const char* text;
    } labels[] = {
        {11, 6, "New Class Description.. "},
        {14, 6, "Allow students to send messages when in this class (Y/N/A).. "},
        {16, 15, "(Y = Yes  /  N = No  /  A = Administrator's Choice)"},
    };
    for (const auto& l : labels) {
        toolkit::tty_put_text_at(l.row, l.column, l.text);
    }
}

// Runs the form until it ends with Esc, or with F10 and a description.
int run_edit_form() {
    for (;;) {
        // Built anew on each pass, so a form that comes back after the empty-description message
        // starts at the first field again.
        toolkit::form_desc form{
            .head = &description_field, .field_number = 1, .exit_chars = char_keys<key_esc>,
            .exit_scans = scan_keys<key_f10>, .left_bracket = '[', .right_bracket = ']',
            .left_more = '\x11', .right_more = '\x10', .help_escape = '^',
            .fallback_help = "tovcdes1.hlp"};
        const int key = toolkit::run_form(form);
        toolkit::hide_cursor();
        // The trimmed copy is taken before the buffer is cleared, as the buffer is its source.
        // Clearing all of it leaves no old characters behind the shorter text, and the copy always
        // fits because trimming cannot lengthen it.
        const std::string trimmed = trim_trailing_blanks(description_text);
        std::memset(description_text, 0, sizeof description_text);
        std::memcpy(description_text, trimmed.data(), trimmed.size());
        // The permission is compared and written in upper case, so typing "y" over a saved "Y"
        // counts as no change. A blank is unaffected.
        permission_text[0] = platform::ascii_upper(permission_text[0]);
        // Only F10 demands a description; Esc leaves the form even when the field is empty.
        if (key == key_f10 && trimmed.empty()) {
            toolkit::show_message(no_description, sizeof no_description - 1, '$', 'E');
            toolkit::wait_key_in(char_keys<key_esc>);
            toolkit::remove_message();
            continue;
        }
        return key;
    }
}

// Leaves out the selected class by its position, not by its text, so another class with the same
// description is still in the result.
std::vector<std::string> other_descriptions(const editor_state& state) {
    std::vector<std::string> others;
    for (std::size_t i = 0; i < state.classes.size(); ++i) {
        if (static_cast<int>(i) != state.selected_class)
            others.push_back(state.classes[i].description);
    }
    return others;
}

// The permission as the form shows it, and as the file held it when the
// form was filled or last saved.
struct permission_edit {
    std::string class_dir;
    // Holds '\0' only until edit_class has read the file.
    char saved;
};

// Writes the permission the form shows when it changed; a blank is no
// permission and is not written.
void save_changed_permission(permission_edit& permission) {
    const char shown = permission_text[0];
    if (shown == permission.saved || shown == ' ') return;
    write_permission(permission.class_dir, shown);
    // Makes a second F10 with the same letter write nothing: with "A" in the file, "Y" is written
    // once and then becomes the value to compare with.
    permission.saved = shown;
}

// Decides how edit_class goes on: refused and not_saved return to the form, no_record leaves it,
// and only saved leads to regenerating the files.
enum class rename_result { refused, no_record, not_saved, saved };

// Checks the new description against the index and saves the renamed index,
// all under one hold of the index, which no question waits inside. Nothing
// is written unless the description is unique and the index holds the
// teacher's record of the class.
rename_result rename_in_held_index(editor_state& state, const std::string& old_description,
                                   const std::string& new_description) {
    // Taken before the index is loaded and kept until the function returns, after the save. If the
    // load came first, a change made by another user in between would be overwritten by the older
    // records.
    index_hold hold(state.paths);
    index_records records = load_index(state.paths);
    const std::string& teacher = state.paths.teacher_id;
    const bool unique = description_is_unique(records, new_description);
    // A description already in the index is still accepted when it got there through an earlier
    // run of this same rename that stopped before the other files were done. The work then goes on
    // from there instead of being refused as a duplicate.
    const bool resumed = !unique && resumes_cut_short_rename(records, teacher, old_description,
                                                             new_description,
                                                             other_descriptions(state));
    if (!unique && !resumed) return rename_result::refused;
    // Skipped for a resumed rename, whose entry may already carry the new description and so not
    // be found under the old one.
    if (!resumed && !holds_own_record(records, teacher, old_description)) {
        return rename_result::no_record;
    }
    rename_in_index(records, teacher, old_description, new_description);
    // The box stays up when this function returns, and edit_class removes it for both saved and
    // not_saved. The two earlier returns come before it, so their callers have no such box to
    // remove.
    show_please_wait();
    return save_index(state.paths, records) ? rename_result::saved : rename_result::not_saved;
}

// The form for the selected class until the user leaves it with Esc, or
// the class is gone from the list or from the index.
void edit_class(editor_state& state) {
    draw_edit_window();
    // Copies, because load_classes replaces the whole vector while the form is still in use. The
    // id does not change with the description, so it finds the class again and keeps the
    // permission's directory valid across renames.
    std::string class_id = state.classes[static_cast<std::size_t>(state.selected_class)].id;
    const std::string current =
        state.classes[static_cast<std::size_t>(state.selected_class)].description;
    std::memset(description_text, 0, sizeof description_text);
    // A longer description is cut to fit the field: of 45 characters the first 38 are copied, and
    // the byte after them stays zero from the memset.
    std::memcpy(description_text, current.data(), std::min(current.size(), description_size));
    permission_edit permission{state.paths.class_dir(class_id), '\0'};
    permission.saved = read_permission(permission.class_dir);
    permission_text[0] = permission.saved;
    permission_text[1] = '\0';
    for (;;) {
        if (run_edit_form() == key_esc) return;
        // Read again on every pass: after a saved rename the list and the selected position are
        // new, and the next rename must start from the description just saved.
        const std::string old_description =
            state.classes[static_cast<std::size_t>(state.selected_class)].description;
        const std::string new_description = description_text;
        // An unchanged description touches neither the index nor the menu files; only a changed
        // permission is written.
        if (same_blind(new_description, old_description)) {
            save_changed_permission(permission);
            continue;
        }
        const rename_result result = rename_in_held_index(state, old_description, new_description);
        // Nothing has been written at this point, the permission included. The form returns with
        // the typed text for another try.
        if (result == rename_result::refused) {
            show_box_and_wait(not_unique, 'E');
            continue;
        }
        if (result == rename_result::no_record) {
            show_box_and_wait(no_index_record, 'E');
            return;
        }
        // The F10 is taken: a rerun after a stop here finds the rename in
        // the index and writes the permission then.
        save_changed_permission(permission);
        // The permission is already stored, but the list still has the old description, so another
        // F10 tries the same rename again.
        if (result == rename_result::not_saved) {
            toolkit::remove_message();  // its "Please wait..."
            continue;
        }
        state.new_description = new_description;
        regenerate(state.paths, {class_id, old_description, new_description});
        // Comes after regenerate because the list is built from the paths alone and can show the
        // new description only once the files carry it.
        load_classes(state);
        toolkit::remove_message();
        // The rebuilt list may have the class at another position or not at all, so it is looked
        // up by id. The -1 must not reach the next pass, which would use it as an index.
        state.selected_class = -1;
        for (std::size_t i = 0; i < state.classes.size(); ++i) {
            if (state.classes[i].id == class_id) state.selected_class = static_cast<int>(i);
        }
        if (state.selected_class < 0) return;
    }
}

// Each visit starts with the first class highlighted, wherever the last one was. Esc here ends the
// program, while Esc in the form only comes back to this list.
void list_cycle(editor_state& state) {
    class_pane.current_item = 0;
    class_pane.top_item = 0;
    toolkit::run_window(list_window, nullptr);
    if (class_pane.last_key == key_esc) {
        state.quit_requested = true;
        return;
    }
    state.selected_class = class_pane.current_item;
    edit_class(state);
}

}  // namespace

const toolkit::program_identity identity{.name = "tovcdesc", .ident = "TOVCDESC Allow Update of Class Description", .message_on_a_new_line = true};

// Repeats the default directories and the batch path limit that take_parameters applies, so a
// change there needs one here too.
const char* const usage_text =
    "Usage: tovcdesc TEACHER_ID [ADMIN_DIR [CLASSES_ROOT]]\n"
    "       tovcdesc --help | --version\n"
    "\n"
    "Lets a teacher change the description of a class and whether students may\n"
    "send messages while in it, keeps the server-wide class index unique and\n"
    "sorted, and rewrites every menu, batch and class file that carries the\n"
    "description.\n"
    "\n"
    "Parameters:\n"
    "  TEACHER_ID    the teacher's user id in file-name form (SMITH_JO.__): the\n"
    "                teacher's directory under the classes root\n"
    "  ADMIN_DIR     where the class index CLASSIDS.TOV is (default SYS:ADMIN\\)\n"
    "  CLASSES_ROOT  where the teachers' class directories are (default\n"
    "                SYS:CLASSES\\)\n"
    "\n"
    "Run it from the server's root directory: a drive's path without a leading\n"
    "\"\\\" is taken from that drive's current directory, and the roster's menu\n"
    "paths (\\STUDENTS\\MENUS\\...) from the root of the current drive.\n"
    "\n"
    "Environment:\n"
    "  V                 the teacher's menu batch file prefix: V + \"g.bat\" is the\n"
    "                    teacher's menu batch file (set by the menu system)\n"
    "  TOV_DRIVE_<NAME>  native directory of a drive or volume (SYS, T, H, ...)\n"
    "  TOV_SEMAPHORES    directory of the semaphore lock files\n"
    "  TOV_KEYS, TOV_SCREEN, TOV_VIDEO_MODE  scripted runs (see the README)\n"
    "\n"
    "Files:\n"
    "  Changed for a new description of a class, each replaced through a\n"
    "  backup file beside it, flushed and renamed over the old one:\n"
    "  ADMIN_DIR\\CLASSIDS.TOV (through classids.bak), the menu file of every\n"
    "  student of the class's roster (.USE), the teacher's V + \"g.bat\", the\n"
    "  class's S.MNU and T.MNU, SYS:\\TEACHERS\\MENUS\\TEACHER_ID#, and last the\n"
    "  class item file (.ITM, through .BAK). A file the roster names is changed\n"
    "  only when it is a user's menu file (its extension ends in \"#\") on the\n"
    "  server drive, named in at most 64 characters; any other is left alone\n"
    "  after a warning. Nothing is changed for a class that the class index\n"
    "  holds no entry for. A changed message permission is written to the\n"
    "  class's CLASINFO.TOV at every F10 that is not refused.\n"
    "\n"
    "Exit codes:\n"
    "  0    left with Esc, or a file was locked\n"
    "  2    no terminal (and no TOV_KEYS)\n"
    "  3    not enough memory\n"
    "  8    no classes for this teacher, a bad teacher id, V unset or empty,\n"
    "       V + \"g.bat\" over 64 characters, or a file error that ends the\n"
    "       program\n"
    "  124  scripted run: the keys ran out\n";


int run_class_editor(int argc, const char* const* argv) {
    install_memory_stop();
    toolkit::hide_cursor();
    // Fills indexes 0 to 95; index 96 keeps the zero of static storage and ends the string.
    for (int c = 0x20; c <= 0x7F; ++c) description_chars[c - 0x20] = static_cast<char>(c);
    // Mode 7 is the monochrome text mode and is kept; any other is switched to the 80 by 25 colour
    // text mode, the size the windows are laid out for.
    if (toolkit::get_video_mode() != 7) {
        toolkit::set_video_mode(3);
        toolkit::set_colour(7, 1);
    }
    toolkit::ignore_break();

    editor_state state;
    // The box explaining the refusal has already been shown and answered, so only the exit code is
    // left to give.
    if (!take_parameters(argc, argv, &state.paths)) return exit_failed;
    load_classes(state);
    if (state.classes.empty()) {
        toolkit::clear_screen();
        toolkit::show_message(no_classes, sizeof no_classes - 1, '$', 'N');
        toolkit::wait_key_in(char_keys<key_esc>);
        toolkit::remove_message();
        return exit_failed;
    }
    // The list is tested on every pass because the reload after a rename can leave it empty. The
    // program then ends as done, unlike with a list that is empty at the start.
    while (!state.classes.empty() && !state.quit_requested) {
        list_cycle(state);
    }
    toolkit::set_cursor(1, 1);
    return exit_done;
}

}  // namespace classdesc
