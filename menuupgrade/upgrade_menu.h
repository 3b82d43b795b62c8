// The transformation of one menu into the form of its new template: the
// title text, the user's own items and the class variables are carried over.
#pragma once

#include <string>
#include <string_view>

#include "menuupgrade/menu_text.h"

namespace menuupgrade {

enum menu_kind : int {
    administrator_menu = 0,
    student_menu = 1,
    generic_menu = 2,
    teacher_menu = 3,
    class_student_menu = 4,
    class_teacher_menu = 5,
    application_menu = 6,
};

enum upgrade_result : int {
    upgrade_done = 0,
    upgrade_failed = 1,
    template_damaged = 100,
    too_many_items = 101,
};

// The most items a menu can show (one bullet per letter).
constexpr int max_menu_items = 26;

// Template 1 and template 2 of a kind: studentp.mnu and students.mnu for the
// student menus, class_s.mnu and class_t.mnu for the class menus; the other
// kinds use only the first.
struct menu_templates {
    std::string_view first;
    std::string_view second;
};

// The menu text that marks a student menu built from studentp.mnu.
constexpr std::string_view change_password_item = "C:Change Password";

// Builds the new menu of `kind` from its template and the old menu into
// `out`. An item of the old menu that the template holds itself (the same
// kind marker and text, as bytes) is the template's, not the user's: it is
// not carried into a slot, so a menu upgraded again stays as it is. Returns an upgrade_result; `out` holds what was built so far when
// the result is not 0.
int build_upgraded_menu(int kind, const menu_templates& templates, std::string_view old_menu,
                        menu_writer& out);

}  // namespace menuupgrade
