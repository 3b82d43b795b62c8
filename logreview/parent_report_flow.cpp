// Main-menu item 1, the student activity report for parents: the period, the
// selection of students, the deletion of marked logs, then one report after
// the other in the viewer, each printed or saved on request.
#include <cstring>

#include "logreview/class_selection.h"
#include "logreview/key_box.h"
#include "logreview/log_deletion.h"
#include "logreview/parent_report_output.h"
#include "logreview/report_build.h"
#include "logreview/report_flows.h"
#include "logreview/report_viewer.h"
#include "platform/ascii.h"
#include "toolkit/toolkit.h"

namespace logreview {

using namespace toolkit;

namespace {

const char please_wait[] = "Please wait...";
const char report_open_box[] = "$tFILE ERROR$tReport file could not be opened.$b[Esc]=Continue$b";
const char report_write_box[] = "$tFILE ERROR!$tCould not write to report file.$b[Esc]=Continue.$b";
const char report_delete_box[] = "$tFILE ERROR!$tUnable to delete log file.$b[Esc]=Continue.$b";
const char again_box[] =
    "$tAll marked students have been reviewed.$tWould you like to review them again?$b[Y]=Yes   [N]=No$b";
constexpr std::uint32_t please_wait_ticks = 18;

void notice(const char* text) { show_message(text, std::strlen(text), '$', 'N'); }

// Esc is no answer here: the box stays up until Y or N is pressed, in either case.
bool review_again() {
    notice(again_box);
    int key = 0;
    do {
        key = platform::ascii_upper(wait_key());
    } while (key != 'Y' && key != 'N');
    remove_message();
    return key == 'Y';
}

// What the flow carries from report to report.
struct review_state {
    // Both references must outlive the state; parent_report_flow declares it in the same loop
    // round as the period.
    startup_info& info;
    const report_period& period;
    bool print_all = false;
    // 0 means that no choice has been made; output_parent_report gets a pointer to it, so a choice
    // made for one report reaches the next.
    char remembered_choice = 0;
};

// Builds the report of one student, with the notice up; 0, or 1 after an
// error box.
int build_student_report(review_state& state, const std::string& entry, parent_report& report) {
    const roster_entry student = student_entry(entry);
    wait_ticks(0);
    notice(please_wait);
    log_reader reader;
    reader.path = log_path(state.info, entry);
    const build_outcome outcome = build_report(reader, filter_of(state.period), report);
    switch (outcome) {
        case build_outcome::built:
            break;
        case build_outcome::damaged:
            show_damaged_report_box(display_name(student));
            break;
        case build_outcome::log_not_opened:
            // Gone since the class was collected, or there but unreadable:
            // the report is empty and the review goes on.
            show_unreadable_log_box(display_name(student));
            break;
        case build_outcome::log_not_read:
            show_key_box(read_failure_box, 'E');
            return 1;
        case build_outcome::report_file:
            show_key_box(report.file_error == report_file_error::create ? report_open_box : report_write_box, 'E');
            return 1;
    }
    wait_ticks(please_wait_ticks);
    remove_message();
    return 0;
}

// Tells review_pass whether to go on to the next student or to end the whole pass.
enum class viewer_end { next, esc };

// Shows one report until the teacher moves on.
viewer_end view_report(review_state& state, const report_heading& heading, parent_report& report) {
    for (;;) {
        const std::uint16_t key =
            show_report(heading, report, state.print_all, state.remembered_choice != 0);
        if (key == key_esc) return viewer_end::esc;
        if (key == key_f10) return viewer_end::next;
        if (key != key_f3 && key != key_f4) continue;
        output_parent_report(heading, report, state.print_all, &state.remembered_choice);
        if (!state.print_all) continue;
        if (state.remembered_choice == 0) {
            // The options were left with Esc: no print-all after all.
            state.print_all = false;
            continue;
        }
        return viewer_end::next;
    }
}

// The review pass over the students with logs; 0, or 1 after an error box.
int review_pass(review_state& state, const class_lists& lists, review_marks& marks) {
    bool something_reviewed = false;
    for (std::size_t position = 0; position < lists.with_logs.size();) {
        parent_report report;
        viewer_end ending = viewer_end::next;
        if (marks[position] == 1) {
            something_reviewed = true;
            const std::string& entry = lists.entries[lists.with_logs[position]];
            if (build_student_report(state, entry, report) != 0) {
                discard_report_file(report);
                return 1;
            }
            report_heading heading = student_heading(state.info, entry);
            heading.period = state.period.period_text;
            ending = view_report(state, heading, report);
        }
        bool again = false;
        if (ending != viewer_end::esc && position + 1 == lists.with_logs.size() && something_reviewed) {
            state.print_all = false;
            state.remembered_choice = 0;
            again = review_again();
        }
        if (discard_report_file(report) != 0) {
            show_key_box(report_delete_box, 'E');
            return 1;
        }
        if (ending == viewer_end::esc) break;
        if (again) {
            position = 0;
            something_reviewed = false;
        } else {
            ++position;
        }
    }
    return 0;
}

}  // namespace

void parent_report_flow(startup_info& info, int& report_flow_result) {
    hide_cursor();
    for (;;) {
        report_period period{};
        if (period_screen(info.class_title, info.today_date, period) == key_esc) return;
        review_state state{info, period};
        review_marks marks;
        for (;;) {
            wait_ticks(0);
            report_flow_result = 0;
            notice(please_wait);
            class_lists lists;
            if (collect_class(info, period, lists) != 0) {
                report_flow_result = 1;
                return;
            }
            wait_ticks(please_wait_ticks);
            remove_message();
            const selection_result chosen = selection_screen(info.class_title, period.period_text, lists, marks);
            if (chosen.key == key_esc) break;
            if (deletion_pass(info, lists, marks) != 0 || review_pass(state, lists, marks) != 0) {
                report_flow_result = 1;
                return;
            }
        }
    }
}

}  // namespace logreview
