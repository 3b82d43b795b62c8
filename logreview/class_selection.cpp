/*
 * Divides the students of a class into those with and without a log for the report period, then
 * shows both groups side by side so that students with logs can be marked. collect_class opens and
 * scans the logs and records its result as indices into the list of entries. selection_screen
 * turns those indices into pane items and runs the window until the user leaves or continues with
 * a mark. The panes and the window are shared by all calls, so selection_screen sets whatever
 * depends on the lists before running them.
 */
#include "logreview/class_selection.h"

#include "logreview/key_box.h"
#include "logreview/log_scan.h"
#include "toolkit/toolkit.h"

namespace logreview {

using namespace toolkit;

namespace {

const char close_error_box[] = "Unable to close file.$b[Esc]=Continue$b";
const char marking_keys[] = "[F1]=Help  [F10]=Continue  [Ins]=Mark  [Del]=Remove  [Esc]=Exit";
const char plain_keys[] = "[F1]=Help  [F10]=Continue  [Esc]=Exit";
const char counter[] = "Highlighted Item \xff of ";
constexpr const char* esc_key = char_keys<key_esc>;
constexpr const char* f10_scan = scan_keys<key_f10>;
constexpr const char* left_scan = scan_keys<key_left>;
constexpr const char* right_scan = scan_keys<key_right>;

help_record selection_help = {.help_file = "TOVDAT1.HLP", .help_escape = '$'};

// Defined before with_pane, which links to it as its next pane, although it is the second of the
// two on the screen.
list_pane without_pane = {
    .pane_index = 2, .item_count = 0, .pane_title = "Students Without Logs", .home_text = "Home",
    .pgup_text = "PgUp", .end_text = "End", .pgdn_text = "PgDn", .counter_text = counter,
    .current_item = 0, .top_item = 0, .exit_chars = esc_key, .exit_scans = f10_scan,
    .blocked_chars = "", .blocked_scans = ""};
list_pane with_pane = {
    .pane_index = 1, .item_count = 0, .pane_title = "Students With Logs", .home_text = "Home",
    .pgup_text = "PgUp", .end_text = "End", .pgdn_text = "PgDn", .counter_text = counter,
    .current_item = 0, .top_item = 0, .exit_chars = esc_key, .exit_scans = f10_scan,
    .blocked_chars = "", .blocked_scans = "", .next_pane = &without_pane};
window_desc selection_window = {
    .left = 1, .top = 1, .right = 80, .bottom = 25, .title = "", .subtitle = "",
    .key_line = marking_keys, .help = &selection_help, .colours = standard_colours,
    .pane_count = 2, .current_pane = 1, .first_pane = &with_pane};

}  // namespace

roster_entry student_entry(const std::string& text) {
    roster_entry entry{};
    // std::string::copy adds no NUL. The entry starts zeroed and the last byte is left out of the
    // copy, so a text that is too long is cut and still ends in a NUL.
    text.copy(entry.text, sizeof entry.text - 1);
    return entry;
}

period_filter filter_of(const report_period& period) {
    // The filter holds a reference to the period, so it must not be used after the period is gone.
    return [&period](const run_dates& d) { return in_report_period(d.start, d.end, period); };
}

std::string log_path(const startup_info& info, const std::string& entry) {
    // No separator is put after the directory, so data_directory has to end with its own.
    return std::string(info.data_directory) + log_file_stem(student_entry(entry)) + "@";
}

// Returns 1 when the students cannot be read or a log fails while being read or closed; the lists
// then hold just what was gathered up to that point. Logs that cannot be opened or are damaged do
// not stop the scan.
int collect_class(startup_info& info, const report_period& period, class_lists& lists) {
    lists = {};
    if (!read_report_students(info, &lists.entries)) return 1;
    const bool all_activity = period.period_choice == 5;
    const period_filter in_period = filter_of(period);
    for (std::size_t i = 0; i < lists.entries.size(); ++i) {
        log_reader reader;
        reader.path = log_path(info, lists.entries[i]);
        if (const int rc = open_log(reader); rc != 0) {
            // A log that is there but cannot be read is named, and listed so
            // that it can be marked for deletion; a missing one is no log.
            if (log_missing(rc)) {
                lists.without_logs.push_back(i);
            } else {
                show_unreadable_log_box(display_name(student_entry(lists.entries[i])));
                lists.with_logs.push_back(i);
            }
            continue;
        }
        int read_error = 0;
        const log_status status = scan_log(reader, all_activity, in_period, &read_error);
        // The log is closed before either error is looked at, so a failed read does not leave it
        // open. When both fail, the read error is the one reported.
        const int close_error = close_log(reader);
        if (read_error != 0) {
            show_key_box(read_failure_box, 'E');
            return 1;
        }
        if (close_error != 0) {
            show_key_box(close_error_box, 'E');
            return 1;
        }
        // After the warning a damaged log is still listed with the logs, since only log_no_run
        // sends a student to the other list.
        if (status == log_damaged) {
            show_key_box("Log file for " + display_name(student_entry(lists.entries[i])) +
                            " is damaged. Please delete this file.$b[Esc]=Continue$b",
                        'W');
        }
        (status == log_no_run ? lists.without_logs : lists.with_logs).push_back(i);
    }
    return 0;
}

selection_result selection_screen(const char* class_title, const char* period_text,
                                  const class_lists& lists, review_marks& marks) {
    std::vector<const char*> with_items, without_items;
    // The items point into the strings of lists.entries, which must stay unchanged while the
    // window runs.
    for (std::size_t i : lists.with_logs) with_items.push_back(lists.entries[i].c_str());
    for (std::size_t i : lists.without_logs) without_items.push_back(lists.entries[i].c_str());
    // Marks go by position in with_logs, not by entry: with with_logs {0, 2, 3}, marks[1] belongs
    // to entries[2]. Resizing keeps marks that are already set.
    if (marks.size() < with_items.size()) marks.resize(with_items.size(), 0);

    const bool have_with = !with_items.empty();
    const bool have_without = !without_items.empty();
    with_pane.item_count = static_cast<int>(with_items.size());
    with_pane.items = with_items.data();
    with_pane.marks = have_with ? marks.data() : nullptr;
    with_pane.current_item = have_with ? 0 : -1;
    with_pane.top_item = 0;
    // With the other pane empty, the arrow key that leads to it is blocked.
    with_pane.blocked_scans = have_without ? "" : right_scan;
    without_pane.item_count = static_cast<int>(without_items.size());
    without_pane.items = without_items.data();
    without_pane.current_item = have_without ? 0 : -1;
    without_pane.top_item = 0;
    without_pane.blocked_scans = have_with ? "" : left_scan;
    selection_window.title = class_title;
    selection_window.subtitle = period_text;
    selection_window.key_line = have_with ? marking_keys : plain_keys;
    selection_window.current_pane = have_with ? 1 : 2;

    for (;;) {
        const bool marked = run_window(selection_window, nullptr) == 1;
        // The key is read from the pane that was current when the window ended, as the other may
        // hold an older one.
        const list_pane& ended = selection_window.current_pane == 2 ? without_pane : with_pane;
        if (ended.last_key == key_esc) return {key_esc, marked};
        // F10 with nothing marked falls through to the beep and the window runs again, so Esc is
        // then the way out.
        if (ended.last_key == key_f10 && marked) return {key_f10, true};
        error_beep();
    }
}

}  // namespace logreview
