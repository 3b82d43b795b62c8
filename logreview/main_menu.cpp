/*
 * Shows the four-item report menu and runs the flow chosen from it, over and over. The window,
 * item texts and form fields are shared by the whole file and filled in again before each showing,
 * and the item number the form reports selects the flow.
 */
#include "logreview/main_menu.h"

#include <cstdio>

#include "logreview/menu_form.h"
#include "logreview/report_flows.h"
#include "toolkit/toolkit.h"

namespace logreview {

namespace {

constexpr int item_count = 4;
constexpr int item_width = 43;  // the bullet and 42 characters

const char* const item_texts[item_count] = {
    "Review Student Activity Report for Parents",
    "Review Activities Mastered Report",
    "Review Class Roster Report",
    "Review Class Summary Report",
};

const char menu_help[] = "TOVREPRT.HLP";
const char no_help[] = "$cNo help available.$c $b[Esc]=Exit Help$b";

toolkit::window_desc menu_window{
    .left = 1, .top = 1, .right = 80, .bottom = 25, .subtitle = "Class Reporting Options",
    .key_line = "[F1]=Help  [F10]=Continue  [Esc]=Exit", .colours = toolkit::standard_colours,
    .pane_count = 1, .current_pane = -1};

// The fields point into these buffers, which therefore have to outlive the form run; the extra
// char is the terminator.
char item_text[item_count][item_width + 1];
toolkit::form_field items[item_count];

void build_items() {
    for (int i = 0; i < item_count; ++i) {
        std::snprintf(item_text[i], sizeof item_text[i], "\xf9%-42s", item_texts[i]);
        // Rows 9, 11, 13 and 15, with a blank row between items.
        set_menu_item(items[i], 9 + 2 * i, 23, item_width, item_text[i], menu_help);
    }
    // Has to follow the loop, since set_menu_item overwrites the whole field, links included.
    chain_fields(items, item_count, true);
}

}  // namespace

int main_menu(const startup_info& info, int& main_menu_choice) {
    toolkit::clear_screen();
    menu_window.title = info.class_title;
    toolkit::run_window(menu_window, nullptr);

    build_items();
    return run_menu(items, main_menu_choice, no_help);
}

void main_loop(startup_info& info) {
    int key = platform::key_f10;
    while (key != platform::key_esc) {
        int main_menu_choice = 1;
        key = main_menu(info, main_menu_choice);
        if (key == platform::key_esc) {
            break;
        }
        int report_flow_result = 0;
        switch (main_menu_choice) {
        case 1:
            parent_report_flow(info, report_flow_result);
            break;
        case 2:
        case 4:
            // Choices 2 and 4 share one flow, which is told them apart by the number passed along.
            summary_report_flow(info, report_flow_result, main_menu_choice);
            break;
        case 3:
            class_roster_flow(info, report_flow_result);
            break;
        }
        if (report_flow_result != 0) {
            // A flow's error ends the loop the same way as Esc on the menu.
            key = platform::key_esc;
        }
    }
}

}  // namespace logreview
