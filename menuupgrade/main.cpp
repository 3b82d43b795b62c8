// tovmenup: rebuilds every user's and class's menu from the new templates
// and creates the teacher application menus. No parameters; run from the
// server's root directory. Exit code 0 when every menu was upgraded, 2 when
// a problem was reported.
#include "menuupgrade/upgrade_run.h"
#include "toolkit/fatal.h"
#include "toolkit/usage.h"

int main(int argc, char** argv) {
    if (toolkit::answer_usage(argc, argv, menuupgrade::identity.name, menuupgrade::usage_text)) return 0;
    if (menuupgrade::refuse_parameters(argc, argv)) return menuupgrade::exit_wrong_parameter;
    toolkit::program_start(menuupgrade::identity, false);
    toolkit::exit_program(menuupgrade::run_menu_upgrade());
}
