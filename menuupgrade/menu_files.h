// Reading menus and templates into their buffers and writing new menus.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "menuupgrade/menu_text.h"
#include "menuupgrade/upgrade_menu.h"

namespace menuupgrade {

using menu_buffer = std::array<char, menu_buffer_size>;

// Clears the file's read-only attribute (so that the file can be replaced
// later) and reads it in text mode into the buffer. False when it could not
// be read, after the file problem was shown, or when the file holds more than
// the buffer: a menu cut short would lose its items and a template cut short
// would spoil every menu built from it.
bool load_menu_text(const std::string& path, menu_buffer& buffer, std::string_view* text);

// The one 20000-byte block of the run.
struct upgrade_buffers {
    menu_buffer template1;
    menu_buffer template2;
    menu_buffer old_menu;
    menu_buffer new_menu;
};

// When a written file is committed to the disk: before the write returns,
// or later by the caller (dos_commit_files), together with other files.
enum class commit_timing { now, later };

// Writes a text to a file (created or truncated, text mode, read and write
// permission) and commits it to the disk or, `later`, starts its way there.
// A failure of create, write, commit or close is shown with the path;
// returns 0 or the code shown.
int write_menu_file(const std::string& path, std::string_view text,
                    commit_timing commit = commit_timing::now);

// Builds the new menu in `new_menu` and writes it to `new_path`, also when
// the result is not 0; the caller commits it. Returns an upgrade_result; a
// file that could not be written makes a finished upgrade fail (1).
int upgrade_menu(int kind, const menu_templates& templates, std::string_view old_menu,
                 const std::string& new_path, menu_buffer& new_menu);

}  // namespace menuupgrade
