// tovmenup: rebuilds every user's and class's menu from the new templates
// and creates the teacher application menus. No parameters; run from the
// server's root directory.
#include "menuupgrade/upgrade_run.h"
#include "toolkit/fatal.h"
#include "toolkit/usage.h"

int main(int argc, char** argv) {
    if (toolkit::answer_usage(argc, argv, menuupgrade::identity.name, menuupgrade::usage_text)) return 0;
    toolkit::program_start(menuupgrade::identity, false);
    toolkit::exit_program(menuupgrade::run_menu_upgrade());
}
