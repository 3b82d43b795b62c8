// The program's run: the start, the class list window, the edit window and
// form, and the list cycle that checks a new description and has every file
// that carries it rewritten.
#pragma once

#include <string>
#include <vector>

#include "classdesc/class_list.h"
#include "classdesc/editor_paths.h"
#include "toolkit/fatal.h"

namespace classdesc {

struct editor_state {
    editor_paths paths;
    std::vector<class_entry> classes;
    int selected_class = 0;
    std::string new_description;
    bool quit_requested = false;
};

// The whole run after the start routines; returns the exit code.
int run_class_editor(int argc, const char* const* argv);

// The usage text of --help.
extern const char* const usage_text;

// Who the program is: its name and the identification in its fatal messages.
extern const toolkit::program_identity identity;

}  // namespace classdesc
