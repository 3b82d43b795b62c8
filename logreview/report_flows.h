// The report flows that the main menu starts. Each owns the screen while it
// runs and sets report_flow_result when it has shown an error box, which ends
// the program.
#pragma once

#include "logreview/startup.h"

namespace logreview {

// Menu item 1: the student activity report for parents.
void parent_report_flow(startup_info& info, int& report_flow_result);

// Menu items 2 and 4: the activities mastered report (main_menu_choice 2) and
// the class summary report (main_menu_choice 4).
void summary_report_flow(startup_info& info, int& report_flow_result, int main_menu_choice);

// Menu item 3: the class roster report.
void class_roster_flow(startup_info& info, int& report_flow_result);

}  // namespace logreview
