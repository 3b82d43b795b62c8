// Main-menu item 3: the students of the class sorted by name with their
// user ids, on screen, and printed or saved with F3.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "logreview/report_csv.h"
#include "logreview/report_flows.h"
#include "logreview/report_output.h"
#include "logreview/roster_file.h"
#include "logreview/roster_report.h"
#include "platform/ascii.h"
#include "platform/cp437.h"
#include "toolkit/toolkit.h"

namespace logreview {

using namespace toolkit;

namespace {

// The saved-roster test shows the effect: 47 students stand on the first page before the header is
// repeated.
constexpr int report_lines_per_page = 55;
// Both columns count from 0. build_roster_report cuts the finished lines at these same places to
// get the name and id back, so roster_line and that cut must keep using the same values.
constexpr std::size_t name_column = 12;
constexpr std::size_t id_column = 52;

const char no_students[] = "There are no students in this class...$b[Esc]=Continue.$b";
const char report_title[] = "CLASS ROSTER REPORT";

help_record roster_help{.help_file = "TOVDAT4.HLP", .help_escape = '$'};

list_pane roster_pane{
    .pane_index = 1, .item_count = 0, .pane_title = "", .home_text = "Home", .pgup_text = "PgUp",
    .end_text = "End", .pgdn_text = "PgDn", .current_item = -1, .top_item = 0,
    .exit_chars = char_keys<key_esc>, .exit_scans = scan_keys<key_f3>, .blocked_chars = "",
    .blocked_scans = ""};
// The window starts at row 5 because show_roster_screen writes its titles on rows 1 to 4.
window_desc roster_window{
    .left = 1, .top = 5, .right = 80, .bottom = 25,
    .title = "             STUDENT NAME                          STUDENT ID           ",
    .subtitle = "", .key_line = "[F1]=Help  [F3]=Print/Save  [Esc]=Exit", .help = &roster_help,
    .colours = standard_colours, .pane_count = 1, .current_pane = 1, .first_pane = &roster_pane};

// 12 blanks, the name at column 12, the bracketed user id at column 52.
std::string roster_line(const roster_entry& entry) {
    std::string text(entry.text);
    std::string line(name_column, ' ');
    line += text.substr(0, formats::roster_name_size);
    // An entry longer than the name field carries the id straight after it. A shorter one gives a
    // line without an id, and the test keeps substr from throwing on a start past the end.
    if (text.size() > formats::roster_name_size) {
        line.resize(id_column, ' ');
        line += text.substr(formats::roster_name_size);
    }
    return line;
}

bool before_ignoring_case(const std::string& a, const std::string& b) { return platform::before_blind(a, b); }

// A text centred as the report centres it: from column (78 - length) / 2.
int centred_column(const std::string& text) {
    // The size becomes an int before the subtraction, as an unsigned result would wrap for a text
    // over 78 characters. "Grade 5 Science" has 15, so (78 - 15) / 2 gives column 31; 80
    // characters give -1, which becomes column 1.
    int column = (78 - static_cast<int>(text.size())) / 2;
    return column < 1 ? 1 : column;
}

// A header line: the text after (78 - length) / 2 blanks.
std::string centred(const std::string& text) {
    // Here the quotient counts blanks, so 15 characters follow 31 blanks and start one place
    // further right than on the screen. The floor of 0 keeps a negative count from turning into a
    // huge size.
    return std::string(static_cast<std::size_t>(std::max(0, (78 - static_cast<int>(text.size())) / 2)), ' ') +
           text;
}

void show_roster_screen(const startup_info& info, const std::string& today) {
    set_colour(7, 1);
    clear_screen();
    tty_put_text_at(1, 29, report_title);
    tty_put_text_at(3, centred_column(info.class_title), info.class_title);
    tty_put_text_at(4, centred_column(today), today.c_str());
    run_window(roster_window, nullptr);
}

}  // namespace

// Returns 1, with the report left empty, when the roster cannot be read. A roster without students
// returns 0 with a header and no lines.
int build_roster_report(const startup_info& info, roster_report* report) {
    *report = {};
    std::vector<std::uint8_t> bytes;
    if (read_roster_bytes(info.teacher_id, info.class_id, &bytes) != 0) return 1;
    for (const roster_entry& entry : roster_entries(bytes)) report->lines.push_back(roster_line(entry));
    // By name, then, for names that differ only in case, by user id.
    std::stable_sort(report->lines.begin(), report->lines.end(), before_ignoring_case);
    report->header = {
        "                            CLASS ROSTER REPORT",
        centred(today_text(info)),
        std::string(37, ' '),
        centred(info.class_title),
        "  ",
        "  ",
        "                STUDENT NAME                         STUDENT ID",
        "      _________________________________              __________",
        "  ",
    };
    report->document_subject = std::string("CLASS: ") + info.class_title;
    // The report as data: a row per line, from the name and the bracketed
    // id as the roster entry holds them.
    std::vector<std::string> entries;
    // Read back from the sorted lines so that the table rows follow the printed order. A line has
    // at least its 12 leading blanks, so the first substr cannot throw; the length test covers
    // lines without an id.
    for (const std::string& line : report->lines) {
        entries.push_back(line.substr(name_column, formats::roster_name_size) +
                          (line.size() > id_column ? line.substr(id_column) : std::string()));
    }
    platform::report_document& document = report->document;
    // This assignment resets the whole document, so the facts, table and date must come after it,
    // and the CSV rows after the table.
    document = {.kind = "roster", .title = report_title};
    std::string teacher = info.teacher_name;
    for (char& c : teacher)
        if (c == '_') c = ' ';
    document.facts = {{"class", platform::cp437_to_utf8(info.class_title)},
                      {"teacher", platform::cp437_to_utf8(without_trailing_blanks(teacher))},
                      {"run_date", platform::cp437_to_utf8(today_text(info))}};
    fill_roster_table(entries, &document);
    // Splits the date by width: "20261222" gives 2026, 12 and 22.
    std::sscanf(info.today_date, "%4d%2d%2d", &document.date.year, &document.date.month, &document.date.day);
    report->csv_rows = csv_rows_of(document);
    report->row_lines.resize(report->lines.size());
    // A student takes one line, so table row i stands on body line i.
    for (std::size_t i = 0; i < report->row_lines.size(); ++i) report->row_lines[i] = i;
    return 0;
}

report_text roster_report_text(const roster_report& report) {
    report_text text{.body_lines = report.lines,
                     .header_lines = report.header,
                     .lines_per_page = report_lines_per_page,
                     .csv_rows = report.csv_rows,
                     .document_title = "Class Roster Report",
                     .document_subject = report.document_subject};
    // The text keeps a pointer into the caller's report, which must therefore outlive it.
    text.document = &report.document;
    text.row_lines = report.row_lines;
    return text;
}

void class_roster_flow(startup_info& info, int& report_flow_result) {
    report_flow_result = 0;
    roster_report report;
    if (build_roster_report(info, &report) != 0) {
        report_flow_result = 1;
        return;
    }
    const std::vector<std::string>& lines = report.lines;
    if (lines.empty()) {
        show_message(no_students, std::strlen(no_students), '$', 'N');
        wait_key();
        remove_message();
        return;
    }
    std::vector<const char*> items;
    for (const std::string& line : lines) {
        // The pane gets pointers into the strings of report.lines, so the lines must not change
        // while it holds them.
        items.push_back(line.c_str());
    }
    roster_pane.items = items.data();
    roster_pane.item_count = static_cast<int>(items.size());
    // The pane is shared by all visits, so the position left by an earlier one is cleared here,
    // before the loop.
    roster_pane.current_item = -1;
    roster_pane.top_item = 0;
    const std::string today = today_text(info);
    for (;;) {
        show_roster_screen(info, today);
        // F3 outputs the report and draws the screen again; another exit key, here Esc, leaves the
        // loop.
        if (roster_pane.last_key != key_f3) {
            break;
        }
        output_report(roster_report_text(report));
    }
    // The items vector ends with this call, so the pane must not keep its address.
    roster_pane.items = nullptr;
    roster_pane.item_count = 0;
    hide_cursor();
}

}  // namespace logreview
