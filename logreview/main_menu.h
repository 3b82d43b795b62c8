// The main menu "Class Reporting Options" and the loop that runs the report
// flows from it until the teacher leaves with Esc or a flow reports an error.
#pragma once

#include <cstdint>

#include "logreview/startup.h"

namespace logreview {

// Draws the menu and runs it from item 1. Returns the key that ended it
// (Enter, Esc or F10) and sets main_menu_choice to the highlighted item, 1
// to 4.
int main_menu(const startup_info& info, int& main_menu_choice);

// Shows the menu and runs the chosen flows until Esc on the menu, or until a
// flow returns with report_flow_result set.
void main_loop(startup_info& info);

}  // namespace logreview
