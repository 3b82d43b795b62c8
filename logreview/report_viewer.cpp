/*
 * Shows one student's report as a browse list under a fixed heading and gives back the key that
 * ends it. show_report first settles where the lines come from: memory, a short spilled file that
 * read_back_whole turns into lines in memory, or a line window over a longer file. It then fills
 * the pane and window records, draws the heading and runs the window. Those records and
 * active_window are shared by all showings, so one showing must end before the next begins.
 */
#include "logreview/report_viewer.h"

#include <memory>
#include <vector>

#include "logreview/key_box.h"
#include "logreview/line_window.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace logreview {

using namespace toolkit;

namespace {

const char viewer_keys[] =
    "[F1]=Help [F3]=Print/Save  [F4]=Print/Save All  [F10]=Next Student [Esc]=Exit";
const char viewer_title[] = "PROGRAM TITLE                                               ";
const char viewer_subtitle[] = "RUN DATE    /    TASK-TIME                       COMMENTS            ";
// F10, F3 and F4 as scan codes.
const char viewer_exit_scans[] = {0x44, 0x3D, 0x3E, 0};

help_record viewer_help = {.help_file = "TOVDAT3.HLP", .help_escape = '$'};

list_pane report_pane = {
    .pane_index = 1, .item_count = 0, .pane_title = "", .home_text = "Home", .pgup_text = "PgUp",
    .end_text = "End", .pgdn_text = "PgDn", .counter_text = "Line \xff of ", .current_item = -1,
    .top_item = 0, .exit_chars = "\x1b", .exit_scans = viewer_exit_scans, .blocked_chars = "",
    .blocked_scans = "", .browse_counter = true};

window_desc report_window = {
    .left = 1, .top = 5, .right = 80, .bottom = 25, .title = viewer_title,
    .subtitle = viewer_subtitle, .key_line = viewer_keys, .help = &viewer_help,
    .colours = standard_colours, .pane_count = 1, .current_pane = 1, .first_pane = &report_pane};

// The window the list supplier fills while a spilled report is browsed.
line_window* active_window = nullptr;

// The callback gets only a line range, so it finds its window through active_window, which is set
// just around run_window.
void supply(int first, int last) {
    if (active_window != nullptr) supply_lines(*active_window, first, last, report_pane.top_item);
}

void draw_heading(const report_heading& heading) {
    set_colour(7, 1);
    clear_screen();
    tty_put_text_at(1, 24, "LOG ACTIVITY REPORT FOR PARENTS");
    tty_put_text_at(3, 1, "STUDENT: ");
    tty_put_text_at(3, 11, heading.student.c_str());
    tty_put_text_at(3, 45, "DATE: ");
    tty_put_text_at(3, 55, heading.date.c_str());
    tty_put_text_at(4, 1, "CLASS: ");
    tty_put_text_at(4, 11, heading.class_title.c_str());
    tty_put_text_at(4, 45, "TEACHER: ");
    tty_put_text_at(4, 55, heading.teacher.c_str());
}

}  // namespace

bool read_back_whole(parent_report& report, int* read_error) {
    *read_error = 0;
    long length = 0;
    platform::dos_file_length(report.file_handle, &length);
    // False with read_error still 0 means too long, which show_report takes as the sign to open a
    // line window. A file of 65535 bytes is read whole, one of 65536 is not.
    if (length >= whole_read_limit) return false;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    long ignored = 0;
    std::size_t got = 0;
    int rc = platform::dos_seek(report.file_handle, 0, platform::seek_set, &ignored);
    if (rc == 0) rc = platform::dos_read(report.file_handle, bytes.data(), bytes.size(), &got);
    if (rc != 0) {
        *read_error = rc;
        return false;
    }
    bytes.resize(got);
    // Each line ends before its CR; the next begins after the LF that follows.
    report.lines.clear();
    std::size_t at = 0;
    // For "A", CR, LF, "B" the first pass finds the CR at 1, stores "A" and moves to 3; the second
    // finds none, takes the end at 4 and stores "B". A CR LF at the very end adds no empty line
    // after it.
    while (at < bytes.size()) {
        std::size_t cr = bytes.find('\r', at);
        if (cr == std::string::npos) cr = bytes.size();
        report.lines.push_back(bytes.substr(at, cr - at));
        at = cr + 1;
        if (at < bytes.size() && bytes[at] == '\n') ++at;
    }
    // Later showings of this report then skip the file and use the lines.
    report.in_memory = true;
    discard_report_file(report);
    return true;
}

std::uint16_t show_report(const report_heading& heading, parent_report& report, bool& print_all,
                          bool choice_remembered) {
    std::unique_ptr<line_window> window;
    if (!report.in_memory) {
        // Each showing reads the file from its start on a handle of its own.
        if (report.file_handle != 0) platform::dos_close(report.file_handle);
        // Cleared so that a failed open leaves no stale number to be closed a second time.
        report.file_handle = 0;
        int handle = 0;
        if (platform::dos_open(report.file_path, platform::dos_read_only, false, &handle) != 0) {
            show_key_box(read_failure_box, 'E');
        } else {
            report.file_handle = handle;
            int read_error = 0;
            // After a successful read the window stays null and in_memory is set, so the choice
            // below takes the lines from memory.
            if (!read_back_whole(report, &read_error)) {
                if (read_error != 0) {
                    show_key_box(read_failure_box, 'E');
                } else {
                    window = std::make_unique<line_window>();
                    if (!open_line_window(*window, handle)) show_key_box(read_failure_box, 'E');
                }
            }
        }
    }

    // Holds bare pointers into report.lines, so neither may change while the window runs.
    std::vector<const char*> items;
    if (window) {
        report_pane.item_count = window->count;
        report_pane.items = window->items.data();
    } else if (report.in_memory) {
        for (const std::string& line : report.lines) items.push_back(line.c_str());
        report_pane.item_count = static_cast<int>(items.size());
        report_pane.items = items.data();
    } else {
        report_pane.item_count = 0;
        report_pane.items = nullptr;
    }
    // The pane keeps its state between showings; without this reset a new report would start with
    // the last one's position.
    report_pane.current_item = -1;
    report_pane.top_item = 0;
    report_window.key_line = choice_remembered ? nullptr : viewer_keys;
    report_window.current_pane = print_all ? 0 : 1;

    draw_heading(heading);
    active_window = window.get();
    run_window(report_window, window ? supply : nullptr);
    active_window = nullptr;
    // The pane outlives the local items and the line window, so its pointer must not stay behind.
    report_pane.items = nullptr;

    // Returns before last_key is looked at, as the list took no key in this showing.
    if (print_all) return key_f4;
    const std::uint16_t key = report_pane.last_key;
    // Set through the caller's reference, so the following reports are drawn and answered with F4
    // without waiting for a key.
    if (key == key_f4) print_all = true;
    return key;
}

}  // namespace logreview
