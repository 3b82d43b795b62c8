// Where the program finds the classes, the class index and the teacher's
// menu batch file: the parameters, their defaults and V.
#pragma once

#include <string>

namespace classdesc {

struct editor_paths {
    std::string teacher_id;    // the teacher's user id in file-name form
    std::string admin_dir;     // ends with "\"; default "SYS:ADMIN\"
    std::string classes_root;  // ends with "\"; default "SYS:CLASSES\"
    std::string menu_prefix;   // the value of V

    std::string teacher_dir() const { return classes_root + teacher_id + "\\"; }
    std::string class_dir(const std::string& class_id) const {
        return teacher_dir() + class_id + "\\";
    }
    std::string index_path() const { return admin_dir + "CLASSIDS.TOV"; }
    std::string index_backup_path() const { return admin_dir + "classids.bak"; }
    // The teacher's menu batch file.
    std::string batch_file() const { return menu_prefix + "g.bat"; }
    // Where the teacher's menu batch file is copied: the teacher's menu file.
    std::string teacher_menu_file() const { return "SYS:\\TEACHERS\\MENUS\\" + teacher_id + "#"; }
};

// The drive whose directory every user's menu file must lie in.
inline constexpr const char* server_root = "SYS:\\";

}  // namespace classdesc
