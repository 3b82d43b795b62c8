// The menu upgrade run over every menu directory of the server's current
// drive: the four user menu kinds, the class menus and the teacher
// application menus.
#pragma once

#include <string>

#include "menuupgrade/menu_files.h"
#include "toolkit/fatal.h"

namespace menuupgrade {

constexpr int exit_no_memory = 102;

// The whole run; returns the exit code.
int run_menu_upgrade();

// What --help shows.
extern const char* const usage_text;

// Who the program is: its name and the identification in its fatal messages.
extern const toolkit::program_identity identity;

}  // namespace menuupgrade
