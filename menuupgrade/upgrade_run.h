// The menu upgrade run over every menu directory of the server's current
// drive: the four user menu kinds, the class menus and the teacher
// application menus.
#pragma once

#include <string>

#include "menuupgrade/menu_files.h"

namespace menuupgrade {

// The one 20000-byte block of the run.
struct upgrade_buffers {
    menu_buffer template1;
    menu_buffer template2;
    menu_buffer old_menu;
    menu_buffer new_menu;
};

constexpr int exit_no_memory = 102;

// Rebuilds one menu file from the templates: reads it, writes the new menu
// to the path with "@" as last character, deletes the old file when that
// succeeded (else the new one) and writes the result line. Returns 0 when
// the file was upgraded, else the upgrade's result (1 for a file problem).
int upgrade_menu_file(const std::string& path, int kind, const menu_templates& templates,
                      upgrade_buffers& buffers);

// The whole run; returns the exit code.
int run_menu_upgrade();

// What --help shows.
extern const char* const usage_text;

}  // namespace menuupgrade
