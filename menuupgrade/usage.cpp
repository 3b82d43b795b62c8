#include <cstdio>
#include <cstring>
#include <string_view>

#include "menuupgrade/upgrade_run.h"

namespace menuupgrade {

const toolkit::program_identity identity{.name = "tovmenup", .ident = "This Program", .message_on_a_new_line = true};

const char* const usage_text =
    "Usage: tovmenup\n"
    "       tovmenup --help | --version\n"
    "\n"
    "Rebuilds every user's and class's menu file from the new menu templates,\n"
    "carrying over each menu's title, the user's own items and the class\n"
    "variables, and creates a teacher application menu for every teacher. An\n"
    "item that the template holds itself is not taken for one of the user's,\n"
    "so a second run leaves every menu as the first made it. Run it once\n"
    "after new templates have been installed, from the server's root\n"
    "directory: it takes no parameters, and every path below is taken from\n"
    "the root of the current drive (the mapped drive whose directory holds\n"
    "the working directory, else /).\n"
    "\n"
    "One result line per menu file goes to standard output (redirect it into a\n"
    "log file). Progress and problems are written on the screen, and a problem\n"
    "waits for a key. Without a terminal (and without TOV_KEYS) the progress\n"
    "lines and key prompts are left out and each problem is one line on\n"
    "standard error, so a run without problems writes nothing there.\n"
    "\n"
    "Environment:\n"
    "  TOV_DRIVE_<NAME>  native directory of a drive or volume (SYS, T, ...)\n"
    "  TOV_KEYS, TOV_SCREEN, TOV_VIDEO_MODE  scripted runs (see the README)\n"
    "\n"
    "Files:\n"
    "  \\ADMIN\\*.MNU         the templates: ADMINS.MNU, STUDENTS.MNU (STUDENTP.MNU\n"
    "                       for menus with C:Change Password), GENERICS.MNU,\n"
    "                       TEACHERS.MNU, CLASS_S.MNU, CLASS_T.MNU, APP_T.MNU\n"
    "  \\ADMIN\\MENUS\\        the administrators' menus (*.??#), each rewritten:\n"
    "                       the new menus are written to the names ending in\n"
    "                       @ and flushed to the disk together, then each @\n"
    "                       file takes its old menu's place in one step (an @\n"
    "                       file an earlier run left is renamed too);\n"
    "                       SYSOP___.__# is left alone\n"
    "  \\STUDENTS\\MENUS\\     the students' menus, the same way\n"
    "  \\GENERICS\\MENUS\\     the generic users' menus, the same way\n"
    "  \\TEACHERS\\MENUS\\     the teachers' menus, the same way\n"
    "  \\CLASSES\\T\\C\\S.MNU   the student menu of each class C of each teacher T,\n"
    "                       rewritten the same way\n"
    "  \\CLASSES\\T\\C\\T.MNU   the class's teacher menu, the same way\n"
    "  \\CLASSES\\T\\T-        the application menu of each teacher T, created or\n"
    "                       replaced\n"
    "\n"
    "Exit codes:\n"
    "  0    every menu was upgraded and every application menu written\n"
    "  1    a parameter was given (nothing is touched)\n"
    "  2    a problem was reported and the run went on: a template that could\n"
    "       not be loaded, a menu that could not be upgraded or written, a\n"
    "       rename that failed (the result lines tell which files failed)\n"
    "  3    a fatal stop: Ctrl-C, or a fault of the program\n"
    "  102  not enough memory\n"
    "  124  scripted run: the keys ran out\n";

bool refuse_parameters(int argc, const char* const* argv) {
    if (argc < 2) return false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") != 0 && std::strcmp(argv[i], "--version") != 0)
            std::fprintf(stderr, "tovmenup: unknown parameter: %s\n", argv[i]);
    }
    const std::string_view usage(usage_text);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(usage.find('\n')), usage.data());
    return true;
}

}  // namespace menuupgrade
