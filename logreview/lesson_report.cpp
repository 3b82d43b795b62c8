// The activities-mastered or class summary report of one lesson: built from
// the lesson's activity entries, shown under its heading lines in a
// scrolling window, and printed or saved on F3.
#include <cstring>
#include <new>

#include "logreview/report_chart.h"
#include "logreview/report_csv.h"
#include "logreview/report_headings.h"
#include "logreview/report_lines.h"
#include "logreview/report_output.h"
#include "logreview/summary_flow.h"
#include "platform/bios_clock.h"
#include "platform/cp437.h"
#include "toolkit/toolkit.h"

namespace logreview {
namespace {

constexpr int screen_width = 80;
// Width in characters to which a shorter column header is filled with blanks before the window is
// drawn again after F3.
constexpr std::size_t redrawn_header_size = 81;
constexpr int report_lines_per_page = 60;

// Centred on the row; a text wider than the screen starts in column 1, cut.
void put_centred(const std::string& text, int row) {
    const std::string shown = text.substr(0, screen_width);
    // A 21-character text starts in column (80 - 21) / 2 + 1 = 30. The separate case is needed
    // because a 90-character text would otherwise come out at column -4.
    const int column = text.size() > static_cast<std::size_t>(screen_width)
                           ? 1
                           : (screen_width - static_cast<int>(text.size())) / 2 + 1;
    toolkit::window_goto(row, column);
    // The cast keeps character codes above 127 from turning negative where char is signed.
    for (char c : shown) toolkit::put_char(static_cast<unsigned char>(c));
}

// The report as data: what it covers, and its table.
void fill_document(const lesson_choice& choice, const report_input& input, const std::string& run_date,
                   platform::report_document* d, std::vector<std::size_t>* row_lines) {
    d->kind = choice.report_kind == 'M' ? "mastered" : "summary";
    d->title = platform::cp437_to_utf8(report_title(choice.report_kind));
    const std::string unit = number_text(choice.unit->unit_id) + " - " + choice.unit->unit_name;
    const std::string lesson = number_text(choice.lesson->lesson_id) + " - " + choice.lesson->lesson_name;
    std::string teacher = choice.info->teacher_name;
    // Underscores become blanks first, because the trimming below removes blanks only: "JONES___"
    // ends up as "JONES".
    for (char& c : teacher)
        if (c == '_') c = ' ';
    for (const auto& [key, value] : {std::pair<const char*, std::string>{"class", choice.info->class_title},
                                     {"teacher", without_trailing_blanks(teacher)},
                                     {"program", *choice.program_title},
                                     {"unit", unit},
                                     {"lesson", lesson},
                                     {"run_date", run_date}}) {
        // The values up to here are in code page 437 and the document holds UTF-8, so each is
        // converted exactly once, at this point.
        d->facts.emplace_back(key, platform::cp437_to_utf8(value));
    }
    d->sheet_name = platform::cp437_to_utf8(choice.lesson->lesson_name);
    fill_report_table(input, d, row_lines);
}

}  // namespace

// Fills `parts` with everything the screen, the printout and the saved files need, and draws
// nothing itself. It returns 0, the code of a failed activity read, or no_memory; after a failure
// `parts` may be only partly filled and must not be shown.
int build_lesson_report(const lesson_choice& choice, lesson_report_parts* parts) {
    const char kind = choice.report_kind;
    // Activities beyond the limit for this kind of report are not read, so they appear neither in
    // the lines nor in the column header.
    const int n = std::min<int>(choice.lesson->activity_count, activity_limit(kind));
    std::vector<activity_entry> activities;
    if (int rc = read_lesson_activities(*choice.source, *choice.lesson, n, &activities); rc != 0) {
        parts->activities_unread = true;
        return rc;
    }
    const report_input input{kind, choice.students, choice.summary_roster, &activities,
                             choice.info->grid_marks};
    // The date is taken once, so that the run date, the title and the document's own date agree
    // even when midnight passes during the build.
    const platform::dos_date today = platform::get_date();
    try {
        parts->lines = build_report_lines(input);
        fill_document(choice, input, run_date_text(today.year, today.month, today.day), &parts->document,
                      &parts->row_lines);
        // The CSV rows are derived from the document, so this has to come after fill_document.
        parts->csv_rows = csv_rows_of(parts->document);
    } catch (const std::bad_alloc&) {
        return platform::no_memory;
    }
    parts->document.date = today;
    // The legend follows the students' lines.
    parts->notes_from = input.students->size() * (kind == 'M' ? 1 : 5);
    parts->column_header = column_header_line(kind, activities);
    parts->band = band_line(kind);
    parts->title = title_line(kind, today.year, today.month, today.day);
    parts->class_text = class_line(choice.info->class_title, *choice.program_title);
    parts->unit_text = unit_line(*choice.unit, *choice.lesson);
    // The printed header takes the column header without its trailing blanks; the screen starts
    // with the untrimmed one.
    parts->header = print_header(parts->title, parts->class_text, parts->unit_text, parts->band,
                                 without_trailing_blanks(parts->column_header));
    parts->document_title = report_title(kind);
    parts->document_subject =
        lesson_subject(choice.info->class_title, *choice.program_title, *choice.unit, *choice.lesson);
    // A PDF of the class summary ends with its chart.
    try {
        if (kind == 'S') {
            parts->chart = class_summary_chart(input, {parts->title, "", parts->class_text, parts->unit_text});
            parts->has_chart = true;
            // The document now points into the same `parts`. A copy of `parts` would still point
            // at the chart of the original, so it has to stay where it was built.
            parts->document.chart = &parts->chart;
        }
    } catch (const std::bad_alloc&) {
        return platform::no_memory;
    }
    return 0;
}

// The result holds pointers to the document and the chart inside `parts`, so `parts` must outlive
// it; never pass a temporary.
report_text lesson_report_text(const lesson_report_parts& parts) {
    report_text text{.body_lines = parts.lines,
                     .header_lines = parts.header,
                     .lines_per_page = report_lines_per_page,
                     .csv_rows = parts.csv_rows,
                     .document_title = parts.document_title,
                     .document_subject = parts.document_subject,
                     .chart = parts.has_chart ? &parts.chart : nullptr};
    text.document = &parts.document;
    text.row_lines = parts.row_lines;
    // Index of the first line after the students' lines: with 20 students it is 20 for the
    // mastered report, at one line each, and 100 for the class summary, at five.
    text.notes_from = parts.notes_from;
    return text;
}

// Builds the report once, then alternates between the scrolling window and the print or save step
// until the user leaves. Only a failed build gives a nonzero result; what output_report does has
// no effect on it.
int lesson_report(const lesson_choice& choice) {
    const char kind = choice.report_kind;
    lesson_report_parts parts;
    if (int rc = build_lesson_report(choice, &parts); rc != 0) {
        // Only the failed activity read gets a box here; running out of memory is passed to the
        // caller by its code alone.
        if (parts.activities_unread) show_flow_box("Error accessing activity information", 'E');
        return rc;
    }
    const std::vector<std::string>& lines = parts.lines;
    // A copy, because it is trimmed and padded below; the printed header was already built and is
    // not affected.
    std::string column_header = parts.column_header;
    const std::string& band = parts.band;
    const std::string& title = parts.title;
    const std::string& class_text = parts.class_text;
    const std::string& unit_text = parts.unit_text;

    // These pointers lead into the strings of parts.lines, so the lines must not change while the
    // pane is in use.
    std::vector<const char*> items;
    items.reserve(lines.size());
    for (const std::string& line : lines) items.push_back(line.c_str());
    toolkit::help_record help{.help_file = kind == 'M' ? "TOVRPRT7.HLP" : "TOVRPRT8.HLP",
                              .help_escape = '$'};
    // The pane keeps its position between showings, so F3 comes back to it.
    using toolkit::key_esc;
    using toolkit::key_f3;
    toolkit::list_pane pane{
        .pane_index = 1, .item_count = static_cast<int>(items.size()), .items = items.data(),
        .pane_title = "", .home_text = "Home", .pgup_text = "PgUp", .end_text = "End",
        .pgdn_text = "PgDn", .counter_text = "Highlighted Item \xff of ",
        .current_item = kind == 'M' ? 0 : -1, .top_item = 0,
        .exit_chars = toolkit::char_keys<key_esc>, .exit_scans = toolkit::scan_keys<key_f3>,
        .blocked_chars = "", .blocked_scans = ""};
    for (;;) {
        toolkit::clear_screen();
        toolkit::set_window(1, 1, screen_width, 25);
        put_centred(title, 1);
        put_centred(class_text, 2);
        put_centred(unit_text, 3);
        // Built anew on every pass: changing column_header after F3 can move its characters, and a
        // subtitle pointer kept from the previous pass could then be stale.
        toolkit::window_desc window{
            .left = 1, .top = 4, .right = 80, .bottom = 25, .title = band.c_str(),
            .subtitle = column_header.c_str(),
            .key_line = "[F1]=Help  [F3]=Print/Save  [Esc]=Exit", .help = &help,
            .colours = toolkit::standard_colours, .pane_count = 1, .current_pane = 1,
            .first_pane = &pane};
        toolkit::run_window(window, nullptr);
        // Esc and F3 are the keys set to end the window, so whatever is not F3 means leaving.
        if (pane.last_key != key_f3) return 0;
        column_header = without_trailing_blanks(std::move(column_header));
        output_report(lesson_report_text(parts));
        toolkit::clear_screen();
        // A header trimmed to 60 characters gets 21 blanks here; one of 81 or more is left alone,
        // since resize would otherwise cut it.
        if (column_header.size() < redrawn_header_size) column_header.resize(redrawn_header_size, ' ');
    }
}

}  // namespace logreview
