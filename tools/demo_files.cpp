// Writing the demo tree: the class files, the logs and the menu files that
// point at the class.
#include <filesystem>
#include <fstream>

#include "formats/class_index.h"
#include "formats/menu_file.h"
#include "formats/user_id.h"
#include "platform/cp437.h"
#include "tools/demo_class.h"

namespace demo {
namespace {

namespace fs = std::filesystem;

// Carries one failure through the whole job. The first error sets `failed` and keeps its message;
// later writes then do nothing, so callers may chain calls and look at the flag once at the end.
// `error` may be null, and then only the flag tells.
struct tree_writer {
    std::string* error;
    bool failed = false;

    bool make_dir(const fs::path& dir) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        // An existing directory is no error, so the tree can be written again over an old one. The
        // result is false after any earlier failure too, even if this directory was made.
        if (ec && !failed) {
            failed = true;
            if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
        }
        return !failed;
    }

    void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
        if (failed) return;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Tested after close, because buffered bytes may reach the disk only then. A file that
        // could not be opened also ends up here, as its stream is already in a failed state.
        if (!out) {
            failed = true;
            if (error) *error = "cannot write " + file.string();
        }
    }

    void write(const fs::path& file, const std::string& text) {
        write(file, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
};

// Files are opened in binary mode, which translates no line ends, so the text has to bring its own
// CR and LF.
const std::string crlf = "\r\n";

// The two title lines of a menu: a box top and the title centred between
// two BAh characters in a box of `width` characters.
std::string title_lines(const std::string& title, std::size_t width) {
    const char top_left = static_cast<char>(platform::box_double_top_left);
    const char horizontal = static_cast<char>(platform::box_double_horizontal);
    const char top_right = static_cast<char>(platform::box_double_top_right);
    const char vertical = static_cast<char>(platform::box_double_vertical);
    const std::string prefix(formats::menu_title_prefix);
    std::string top = prefix + std::string(1, top_left) + std::string(width, horizontal) + top_right;
    std::string inner(width, ' ');
    // An odd blank goes to the left: "Mr. Smith" has 9 characters, so in a width of 38 it starts
    // at (29 + 1) / 2 = 15 and leaves 14 blanks after it. A title as wide as the box or wider
    // starts at 0 and is cut to the width, which keeps the right border in its column.
    std::size_t at = title.size() < width ? (width - title.size() + 1) / 2 : 0;
    inner.replace(at, std::min(title.size(), width), title.substr(0, width));
    return top + crlf + prefix + vertical + inner + vertical + crlf;
}

// The bullet B2h is fixed, so this must remain the second item, after the B1h line that user_menu
// writes.
std::string class_entry(const char* menu_file) {
    return "\xB2" + formats::class_entry_rest(demo_class_title, demo_teacher_id, demo_class_id, menu_file);
}

std::string user_menu(const std::string& title, const char* class_menu, bool teacher) {
    std::string text = title_lines(title, 38);
    text += (teacher ? formats::menu_item_line('\xB1', "Teacher Utilities", "T:\\APPS")
                     : formats::menu_item_line('\xB1', "Typing Tutor", "T:\\APPS\\TYPING")) +
            crlf;
    text += class_entry(class_menu) + crlf;
    // Bullets B3h to B8h follow the two items above, which makes eight places in all.
    for (int i = 0; i < 6; ++i) {
        text += std::string{static_cast<char>(0xB3 + i), formats::slot_mark} + crlf;
    }
    return text;
}

std::string class_menu(const std::vector<demo_program>& programs, bool teacher) {
    std::string text = std::string(formats::set_teacher_prefix) + demo_teacher_id + crlf +
                       std::string(formats::set_class_prefix) + demo_class_id + crlf;
    text += title_lines(demo_class_title, 40);
    // Bullets count up over both groups of items. Six programs take B1h to B6h, and a teacher's
    // two extra items then get B7h and B8h; with eight programs they get B9h and BAh.
    char bullet = '\xB1';
    for (const demo_program& p : programs) {
        text += formats::menu_item_line(bullet++, p.title, "T:\\COURSES\\" + p.name) + crlf;
    }
    if (teacher) {
        text += formats::menu_item_line(bullet++, "Class Reports", "TOVREPRT") + crlf;
        text += formats::menu_item_line(bullet++, "Class Description", std::string("TOVCDESC ") + demo_teacher_id) + crlf;
    }
    return text;
}

// Empty item places of a new menu template, bullets from `first` on.
std::string slots(char first, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string{static_cast<char>(first + i), formats::slot_mark} + crlf;
    return text;
}

// The menu templates of a new release, in \ADMIN: what tovmenup rebuilds
// the menus from. Each keeps the menus' title box width, so that every
// title fits, and has room for the users' items.
void write_templates(tree_writer& w, const fs::path& admin) {
    // The widths 38 here and 40 for the class templates must match those in user_menu and
    // class_menu.
    const std::string blank_user_title = title_lines("", 38);
    const std::string log_out = std::string("\xBF:Log Out^LOGOUT") + crlf;
    const std::string set_lines =
        std::string(formats::set_teacher_prefix) + "x" + crlf + std::string(formats::set_class_prefix) + "x" + crlf;
    w.write(admin / "ADMINS.MNU", blank_user_title + formats::menu_item_line('\xB1', "Server Console", "FCONSOLE") + crlf +
                                      formats::menu_item_line('\xB2', "User Accounts", "SYSCON") + crlf + log_out);
    w.write(admin / "STUDENTS.MNU", blank_user_title + slots('\xB1', 8) + log_out);
    // One slot fewer than in STUDENTS.MNU, as the password item takes a place. Its bullet BEh lies
    // outside the slots' B1h to B7h.
    w.write(admin / "STUDENTP.MNU", blank_user_title + slots('\xB1', 7) +
                                        formats::menu_item_line('\xBE', "C:Change Password", "SETPASS") + crlf + log_out);
    w.write(admin / "GENERICS.MNU", blank_user_title + slots('\xB1', 8) + log_out);
    w.write(admin / "TEACHERS.MNU", blank_user_title + slots('\xB1', 8) + log_out);
    // Ten slots leave room for the eight programs a class can have at most.
    w.write(admin / "CLASS_S.MNU", set_lines + title_lines("", 40) + slots('\xB1', 10));
    w.write(admin / "CLASS_T.MNU", set_lines + title_lines("", 40) +
                                       formats::menu_item_line('\xB1', "Class Reports", "TOVREPRT") + crlf +
                                       formats::menu_item_line('\xB2', "Class Description", "TOVCDESC %T%") + crlf);
    w.write(admin / "APP_T.MNU", title_lines("Teacher Name", 30) +
                                     formats::menu_item_line('\xB1', "Grade Book", "T:\\APPS\\GRADES") + crlf + log_out);
}

std::string index_record(const std::string& description, const std::string& owner) {
    // The buffer needs its full size beforehand, because the record is written in place through a
    // plain pointer.
    std::string bytes(formats::index_record_size, ' ');
    formats::write_index_record({description, owner},
                                reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

}  // namespace

int generate_class(const demo_options& options, const std::string& dir, std::string* error) {
    tree_writer w{error};
    const fs::path root(dir);
    const fs::path server = root / "server";
    const fs::path class_dir = server / "CLASSES" / demo_teacher_id / demo_class_id;
    const std::string cls = demo_class_id;
    // The results of these two calls can be ignored: a failure stays in `w`, stops the writes
    // below and shows in the return value.
    w.make_dir(root / "home");
    w.make_dir(class_dir);

    const std::vector<demo_student> students = demo_roster(options);
    w.write(class_dir / (cls + ".ITM"), class_item_bytes(demo_class_title));
    w.write(class_dir / (cls + ".USE"), roster_bytes(students));
    // Position `i` selects both the file name and the log, so the roster and the logs must come
    // from the same options. The test of `failed` saves making logs that would not be written.
    for (std::size_t i = 0; i < students.size() && !w.failed; ++i) {
        w.write(class_dir / formats::user_file_name(students[i].user_id, '@'),
                student_log_bytes(options, static_cast<int>(i)));
    }

    // Without menus the tree holds only the item file, the roster and the logs, plus an empty home
    // directory.
    if (options.menus) {
        const std::vector<demo_program> programs = demo_programs(options);
        w.write(class_dir / "S.MNU", class_menu(programs, false));
        w.write(class_dir / "T.MNU", class_menu(programs, true));
        w.write(class_dir / "CLASINFO.TOV", std::vector<std::uint8_t>{1});
        if (w.make_dir(server / "STUDENTS" / "MENUS")) {
            for (const demo_student& s : students) {
                w.write(server / "STUDENTS" / "MENUS" / formats::user_file_name(s.user_id, '#'),
                        user_menu(s.name, "S.MNU", false));
            }
        }
        if (w.make_dir(server / "TEACHERS" / "MENUS")) {
            w.write(server / "TEACHERS" / "MENUS" / (std::string(demo_teacher_id) + "#"),
                    user_menu("Mr. Smith", "T.MNU", true));
        }
        // The menu system's working copy of the teacher's menu.
        w.write(root / "home" / "SMITHG.BAT", user_menu("Mr. Smith", "T.MNU", true));
        // An administrator's and a guest's menu, and the system operator's,
        // which the menu upgrade leaves alone.
        if (w.make_dir(server / "ADMIN" / "MENUS")) {
            w.write(server / "ADMIN" / "MENUS" / "ADMIN___.__#", user_menu("Administrator", "T.MNU", true));
            w.write(server / "ADMIN" / "MENUS" / "SYSOP___.__#", user_menu("System Operator", "T.MNU", true));
        }
        if (w.make_dir(server / "GENERICS" / "MENUS")) {
            w.write(server / "GENERICS" / "MENUS" / "GUEST___.__#", user_menu("Guest", "S.MNU", false));
        }
        // Needs the ADMIN directory, which already exists because it was made as the parent of
        // ADMIN/MENUS above.
        write_templates(w, server / "ADMIN");
        // The class index of the server, sorted by description.
        if (w.make_dir(server / "ADMIN")) {
            // Nothing here sorts the records: a further class must be put in its place by hand, as
            // "Grade 4" comes before "Grade 5" and "Music".
            w.write(server / "ADMIN" / "CLASSIDS.TOV",
                    index_record("Grade 4 Reading - Room 9", "JONES") +
                        index_record(demo_class_title, demo_teacher_login) +
                        index_record("Music and Art", "BAKER"));
        }
    }
    return w.failed ? 1 : 0;
}

}  // namespace demo
