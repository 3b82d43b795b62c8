// Stand-ins for the report flows not yet written: each comes back to the menu
// without an error. A flow's own file replaces its stand-in here.
#include "logreview/report_flows.h"

namespace logreview {

void class_roster_flow(startup_info&, int&) {}

}  // namespace logreview
