// The tests' server tree: a class index, teachers with classes (item file,
// roster, class menus, permission file), the users' menu files and the
// teacher's menu batch file, in a scratch directory of the test's own with
// its own semaphore directory; and runs of tovcdesc against it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "classdesc/class_editor.h"
#include "formats/class_index.h"
#include "formats/class_item.h"
#include "formats/roster.h"
#include "formats/user_id.h"
#include "platform/dos_files.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/toolkit.h"

namespace classdesc::testing {

namespace fs = std::filesystem;

inline std::string slurp(const fs::path& p) { return tovtest::read_text(p.string()); }

inline void put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string index_bytes(const std::vector<formats::index_record>& records) {
    std::string out(records.size() * formats::index_record_size, ' ');
    for (std::size_t i = 0; i < records.size(); ++i) {
        formats::write_index_record(records[i], reinterpret_cast<std::uint8_t*>(out.data()) +
                                                    i * formats::index_record_size);
    }
    return out;
}

inline std::string item_bytes(const std::string& description) {
    formats::class_item item;
    item.head = {0x01, 0x5E};  // a "^" among the two carried bytes
    item.description = description;
    const std::string rest = "TOVSCI^TEACHER^S.MNU^T.MNU\r\n";
    item.rest.assign(rest.begin(), rest.end());
    const std::vector<std::uint8_t> b = formats::encode_class_item(item);
    return std::string(b.begin(), b.end());
}

inline const std::string crlf = "\r\n";

// A class menu: the class variables, the two title lines with the
// description centred in a box of 40, and a program item.
inline std::string class_menu(const std::string& description) {
    std::string inner(40, ' ');
    inner.replace((40 - description.size() + 1) / 2, description.size(), description);
    return "SET T=SMITH___.__" + crlf + "SET C=TOVSCI" + crlf + "TITLE:\xC9" +
           std::string(40, '\xCD') + "\xBB" + crlf + "TITLE:\xBA" + inner + "\xBA" + crlf +
           "\xB1:Fractions^T:\\FRAC^%V%G" + crlf;
}

inline std::string entry_line(char key, const std::string& description, const std::string& teacher,
                              const std::string& cls, bool teacher_menu) {
    return std::string(1, key) + ":" + description + "^CD T:\\CLASSES\\" + teacher + "\\" + cls +
           "^COPY T:" + (teacher_menu ? "T" : "S") + ".MNU %V%G.BAT >NUL^%V%G";
}

// A user's menu with the class's entry line between two other lines.
inline std::string user_menu(const std::string& description, bool teacher_menu,
                             const std::string& teacher = "SMITH___.__",
                             const std::string& cls = "TOVSCI") {
    return "TITLE:\xBA Menu \xBA" + crlf + "\xB1:Typing^T:\\TYPE^%V%G" + crlf +
           entry_line('\xB2', description, teacher, cls, teacher_menu) + crlf + "\xB3~" + crlf;
}

struct student {
    std::string name;
    std::string user_id;
};

struct class_tree {
    tovtest::scratch_dir scratch{"tovcdesc"};
    fs::path root = scratch.path();
    fs::path server;
    std::string teacher = "SMITH___.__";

    class_tree() {
        server = root / "server";
        fs::create_directories(server);
        fs::create_directories(root / "home");
        // Semaphores of this test only.
        setenv("TOV_SEMAPHORES", (root / "semaphores").c_str(), 1);
    }
    class_tree(const class_tree&) = delete;
    class_tree& operator=(const class_tree&) = delete;

    fs::path class_dir(const std::string& cls = "TOVSCI",
                       const std::string& t = "SMITH___.__") const {
        return server / "CLASSES" / t / cls;
    }
    fs::path student_menu(const std::string& id) const {
        return server / "STUDENTS" / "MENUS" / formats::user_file_name(id, '#');
    }
    fs::path batch_file() const { return root / "home" / "SMITHG.BAT"; }
    fs::path teacher_menu() const { return server / "TEACHERS" / "MENUS" / (teacher + "#"); }
    fs::path index() const { return server / "ADMIN" / "CLASSIDS.TOV"; }

    // A class of the teacher with its students' and the teacher's menus.
    void add_class(const std::string& cls, const std::string& description,
                   const std::vector<student>& students, const std::string& t = "SMITH___.__") {
        const fs::path dir = class_dir(cls, t);
        put(dir / (cls + ".ITM"), item_bytes(description));
        std::vector<std::uint8_t> roster;
        for (const student& s : students) {
            formats::encode_roster_record(
                {s.name, s.user_id,
                 "\\STUDENTS\\MENUS\\" + formats::user_file_name(s.user_id, '#')},
                &roster);
            put(student_menu(s.user_id), user_menu(description, false, t, cls));
        }
        put(dir / (cls + ".USE"), std::string(roster.begin(), roster.end()));
        put(dir / "S.MNU", class_menu(description));
        put(dir / "T.MNU", class_menu(description));
        put(dir / "CLASINFO.TOV", std::string("\x01\x07rest", 6));
    }

    // The usual tree: SMITH's class TOVSCI with two students, his batch
    // file and menu, and an index of three teachers' classes.
    void standard() {
        add_class("TOVSCI", "Grade 5 Science", {{"Doe, Ann", "DOEA"}, {"Kim, Lee", "KIML"}});
        put(batch_file(), user_menu("Grade 5 Science", true));
        put(teacher_menu(), user_menu("Grade 5 Science", true));
        put(index(),
            index_bytes({{"Art", "BAKER"}, {"Grade 5 Science", "SMITH"}, {"Music", "JONES"}}));
    }

    std::map<std::string, std::string> env() const {
        return {{"TOV_DRIVE_SYS", server.string()},
                {"TOV_DRIVE_T", server.string()},
                {"TOV_DRIVE_H", (root / "home").string()},
                {"V", "H:\\SMITH"}};
    }

    tovtest::run_result run(const std::string& keys,
                            std::vector<std::string> args = {"SMITH___.__"},
                            std::map<std::string, std::string> environment = {}) const {
        tovtest::run_options o;
        o.program = std::string(TOV_BIN_DIR) + "/tovcdesc";
        o.args = std::move(args);
        o.env = environment.empty() ? env() : environment;
        o.keys = keys;
        o.cwd = server.string();
        return tovtest::run_program(o);
    }

    // Every file of the tree by its path below the root, with its bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string rel = fs::relative(e.path(), root).string();
            if (e.is_regular_file() && rel.rfind("semaphores", 0) != 0) out[rel] = slurp(e.path());
        }
        return out;
    }
};

// Runs tovcdesc against the tree in this (forked) process, as the teacher
// SMITH, with the keys and the fault hook that the file services ask before
// every change; the screen's frames go to `screen` when one is named. Ends
// the process with the program's exit code, after `at_end` when given.
[[noreturn]] inline void run_in_this_process(const class_tree& t, const std::string& keys,
                                             platform::fault_hook hook,
                                             const std::string& screen = "",
                                             void (*at_end)() = nullptr) {
    for (const auto& [name, value] : t.env()) setenv(name.c_str(), value.c_str(), 1);
    setenv("TOV_KEYS", keys.c_str(), 1);
    if (screen.empty()) {
        unsetenv("TOV_SCREEN");
    } else {
        setenv("TOV_SCREEN", screen.c_str(), 1);
    }
    if (chdir(t.server.c_str()) != 0) std::_Exit(126);
    platform::set_fault_hook(hook);
    toolkit::program_start(classdesc::identity, true);
    const char* argv[] = {"tovcdesc", "SMITH___.__", nullptr};
    const int code = run_class_editor(2, argv);
    if (at_end != nullptr) at_end();
    toolkit::exit_program(code);
}

// Keys that type a text: words as "=" tokens, blanks as Space.
inline std::string typed(const std::string& text) {
    std::string keys, word;
    auto flush = [&] {
        if (!word.empty()) keys += " =" + word;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ') {
            flush();
            keys += " Space";
        } else {
            word += c;
        }
    }
    flush();
    return keys;
}

// From the class list: open the highlighted class, replace its description
// and press F10.
inline std::string change_to(const std::string& description) {
    std::string keys = "F10";
    for (int i = 0; i < 38; ++i) keys += " Del";
    return keys + typed(description) + " F10";
}

inline std::vector<formats::index_record> read_index(const fs::path& p) {
    const std::string b = slurp(p);
    return formats::read_index_records(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());
}

}  // namespace classdesc::testing
