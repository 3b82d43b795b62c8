// The menu upgrade run over every menu directory of the server's current
// drive: the four user menu kinds, the class menus and the teacher
// application menus.
#pragma once

#include <string>

#include "menuupgrade/menu_files.h"
#include "toolkit/fatal.h"

namespace menuupgrade {

// Exit codes: 0 when every menu was upgraded and every application menu
// written.
constexpr int exit_wrong_parameter = 1;
constexpr int exit_problems = 2;  // a problem was reported, and the run went on
constexpr int exit_no_memory = 102;

// The whole run; returns the exit code.
int run_menu_upgrade();

// Answers a command line with parameters other than --help and --version
// (the program takes none): a line naming each and the usage line on
// standard error; true when it did, and the program then ends with
// exit_wrong_parameter, having touched nothing.
bool refuse_parameters(int argc, const char* const* argv);

// What --help shows.
extern const char* const usage_text;

// Who the program is: its name and the identification in its fatal messages.
extern const toolkit::program_identity identity;

}  // namespace menuupgrade
