// tovcdesc: a teacher's editor of class descriptions and message
// permissions. Usage: tovcdesc TEACHER_ID [ADMIN_DIR [CLASSES_ROOT]].
#include "classdesc/class_editor.h"
#include "toolkit/toolkit.h"

int main(int argc, char** argv) {
    if (toolkit::answer_usage(argc, argv, "tovcdesc", classdesc::usage_text)) return 0;
    toolkit::program_start("tovcdesc", toolkit::ident_tovcdesc, true);
    toolkit::exit_program(classdesc::run_class_editor(argc, argv));
}
