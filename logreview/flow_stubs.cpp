// Stand-ins for the report flows not yet written: each comes straight back to
// the menu without an error. A flow's own file replaces its stand-in here.
#include "logreview/report_flows.h"

namespace logreview {

void parent_report_flow(startup_info&, int&) {}

void summary_report_flow(startup_info&, int&, int) {}

void class_roster_flow(startup_info&, int&) {}

}  // namespace logreview
