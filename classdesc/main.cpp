// tovcdesc: a teacher's editor of class descriptions and message
// permissions. Usage: tovcdesc TEACHER_ID [ADMIN_DIR [CLASSES_ROOT]].
#include <cstdio>
#include <cstring>

#include "classdesc/class_editor.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(classdesc::usage_text, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs(classdesc::version_text, stdout);
        return 0;
    }
    toolkit::program_start("tovcdesc", toolkit::ident_tovcdesc, true);
    toolkit::exit_program(classdesc::run_class_editor(argc, argv));
}
