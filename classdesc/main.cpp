// tovcdesc: a teacher's editor of class descriptions and message
// permissions. Usage: tovcdesc TEACHER_ID [ADMIN_DIR [CLASSES_ROOT]].
#include "classdesc/class_editor.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    if (toolkit::answer_usage(argc, argv, classdesc::identity.name, classdesc::usage_text)) return 0;
    toolkit::program_start(classdesc::identity, true);
    toolkit::exit_program(classdesc::run_class_editor(argc, argv));
}
