// Stand-ins for the report flows not yet written: each comes back to the menu
// without an error. A flow's own file replaces its stand-in here.
#include "logreview/report_flows.h"
#include "logreview/report_period.h"
#include "logreview/work_area.h"

namespace logreview {

// For now only the period screen, which comes first in the parent report.
void parent_report_flow(startup_info& info, int&) {
    report_period period{};
    period_screen(info.class_title, info.today_date, program_work_area, period);
}

void class_roster_flow(startup_info&, int&) {}

}  // namespace logreview
