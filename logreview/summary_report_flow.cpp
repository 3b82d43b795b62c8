// Main-menu items 2 and 4: the teacher drills down from the class's summary
// files to a program, a unit and a lesson, whose report is then shown.
#include <cstring>

#include "logreview/key_box.h"
#include "logreview/pick_list.h"
#include "logreview/report_flows.h"
#include "logreview/report_headings.h"
#include "logreview/report_lines.h"
#include "logreview/summary_flow.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace logreview {
namespace {

// Passed to the wait_ticks call that stands between collecting the summaries and taking the notice
// down.
constexpr std::uint32_t please_wait_ticks = 50;

struct flow_help {
    const char* programs;
    const char* units;
    const char* lessons;
};

// Kind 'M' gets the odd-numbered files and any other kind the even-numbered ones, in the order
// program, unit and lesson list.
flow_help help_files(char report_kind) {
    return report_kind == 'M' ? flow_help{"TOVRPRT1.HLP", "TOVRPRT3.HLP", "TOVRPRT5.HLP"}
                              : flow_help{"TOVRPRT2.HLP", "TOVRPRT4.HLP", "TOVRPRT6.HLP"};
}

// The lesson list of one unit, entered afresh on its first lesson.
void lesson_level(lesson_choice choice, int* last_status) {
    const unit_entry& unit = *choice.unit;
    const char report_kind = choice.report_kind;
    std::vector<std::string> items;
    for (const lesson_entry& l : unit.lessons) items.push_back(number_text(l.lesson_id) + " : " + l.lesson_name);
    const pick_list_texts texts{
        std::string(report_title(report_kind)) + " - Lesson Selection",
        without_trailing_blanks("PROGRAM: " + *choice.program_title + std::string(10, ' ') + "UNIT: " +
                                number_text(unit.unit_id) + " - " + unit.unit_name),
        "Lessons Run", help_files(report_kind).lessons};
    // chosen lives across the passes, so the list opens again on the lesson just reported. A
    // negative pick goes back to the unit list.
    for (int chosen = 0;;) {
        chosen = pick_from_list(items, chosen, texts);
        if (chosen < 0) return;
        // choice is this function's own copy, so the caller's stays as it was. The pointer leads
        // into the unit's vector, which unit_level keeps alive for the whole call.
        choice.lesson = &unit.lessons[static_cast<std::size_t>(chosen)];
        *last_status = lesson_report(choice);
    }
}

// The unit list of one summary file.
void unit_level(char report_kind, startup_info& info, const student_entries& students,
                const program_entry& program) {
    int handle = 0;
    // Directory and file name are joined with nothing put between them. A failed open returns at
    // once, since there is no handle to close.
    if (open_summary(std::string(info.data_directory) + program.summary_file_name, &handle) != 0) {
        show_flow_box("Error processing summary file", 'E');
        return;
    }
    // The source is built on the address of handle and goes down to the lesson reports as well, so
    // the file must stay open until the unit list is left.
    const summary_source source = file_source(&handle);
    std::vector<formats::roster_id> roster;
    std::vector<unit_entry> units;
    // Units are read only after the roster gave status 0. Whichever branch shows its box, control
    // still reaches the close below.
    int status = read_summary_roster(source, &roster);
    if (status != 0) {
        show_flow_box("Error finding Student information", 'E');
    } else if ((status = read_units_and_lessons(source, &units)) != 0) {
        show_flow_box("Error finding Unit and Lesson information", 'E');
    } else if (units.empty()) {
        show_flow_box("No Unit information found for this Program", 'N');
    } else {
        std::vector<std::string> items;
        for (const unit_entry& u : units) items.push_back(number_text(u.unit_id) + " : " + u.unit_name);
        const pick_list_texts texts{std::string(report_title(report_kind)) + " - Unit Selection",
                                    "PROGRAM: " + program.program_title, "Units Run",
                                    help_files(report_kind).units};
        for (int chosen = 0;;) {
            chosen = pick_from_list(items, chosen, texts);
            // A break rather than a return, so that the summary file gets closed.
            if (chosen < 0) break;
            const unit_entry& unit = units[static_cast<std::size_t>(chosen)];
            // Caught here so that lesson_level gets a unit with at least one lesson. The unit list
            // then opens again on the same unit.
            if (unit.lessons.empty()) {
                show_flow_box("No Lesson information found for this Unit", 'N');
                continue;
            }
            // The structure lends addresses of locals that outlive the call. Its last member, the
            // lesson, stays null until lesson_level fills it in.
            lesson_level({report_kind, &info, &students, &roster, &source, &program.program_title, &unit, nullptr},
                         &status);
        }
    }
    platform::dos_close(handle);
    // status comes from the two reading steps or, once a lesson was opened, from the last report
    // shown.
    if (status == platform::no_memory) show_flow_box("Insufficient Memory", 'E');
}

void program_level(char report_kind, startup_info& info, const student_entries& students) {
    if (students.empty()) return;
    static const char please_wait[] = "Please Wait ...";
    toolkit::wait_ticks(0);
    toolkit::show_message(please_wait, std::strlen(please_wait), '$', 'N');
    std::vector<program_entry> programs;
    std::vector<std::string> unreadable;
    const int status = collect_programs(info.data_directory, "*.SUM", &programs, &unreadable);
    toolkit::wait_ticks(please_wait_ticks);
    toolkit::remove_message();
    // Each summary left out is named once; the others are listed.
    for (const std::string& name : unreadable) {
        show_naming_box("$tFILE ERROR$tSummary file ", name, " could not be read.$b[Esc]=Continue$b", 'E');
    }
    // Reached after the unreadable files were named, so a directory with nothing but such files
    // shows their boxes first and then this notice.
    if (status != 0 || programs.empty()) {
        show_flow_box("No Program information found", 'N');
        return;
    }
    // Sorted before the titles are copied out, because the index picked from titles is used on
    // programs.
    sort_programs(&programs);
    std::vector<std::string> titles;
    for (const program_entry& p : programs) titles.push_back(p.program_title);
    const pick_list_texts texts{std::string(report_title(report_kind)) + " - Program Selection", " ",
                                "Programs Run", help_files(report_kind).programs};
    for (int chosen = 0;;) {
        chosen = pick_from_list(titles, chosen, texts);
        if (chosen < 0) return;
        unit_level(report_kind, info, students, programs[static_cast<std::size_t>(chosen)]);
    }
}

}  // namespace

// Holds the screen until Esc. Any other key sounds a beep and leaves the box standing.
void show_flow_box(const std::string& text, char kind) {
    const std::string box = text + " $b [Esc]=Continue $b ";
    toolkit::show_message(box.c_str(), box.size(), '$', kind);
    while (toolkit::wait_key() != toolkit::key_esc) toolkit::beep(100, 2);
    toolkit::remove_message();
}

// report_flow_result is set to 1 when the students cannot be read and is left untouched otherwise.
void summary_report_flow(startup_info& info, int& report_flow_result, int main_menu_choice) {
    toolkit::hide_cursor();
    student_entries students;
    if (!read_report_students(info, &students)) {
        report_flow_result = 1;
        return;
    }
    program_level(main_menu_choice == 2 ? 'M' : 'S', info, students);
}

}  // namespace logreview
