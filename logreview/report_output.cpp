// The print-or-save choice and the file-name form in front of the print and
// save paths.
#include "logreview/report_output.h"

#include <cstring>

#include "logreview/report_output_internal.h"
#include "platform/ascii.h"
#include "toolkit/toolkit.h"

namespace logreview {

using namespace toolkit;

namespace {

constexpr std::size_t file_name_width = 38;
const char print_alternative[] = " Print the Report ";
const char save_alternative[] = "  Save to a File  ";
const char key_line[] = "[F1]=Help  [F10]=Continue  [Esc]=Exit";
const char open_error[] = "Output file cannot be opened.$b[Esc]=Continue.$b";

// Kept between calls, as the teacher left them.
std::string output_file_name;
char print_save_choice = 'p';
int last_exit_key = 0;
bool reset_file_name = true;
char file_name_characters[96];

char print_text[sizeof print_alternative];
char save_text[sizeof save_alternative];
char file_name_text[file_name_width + 1];

// The two alternatives are a ring: Left and Right each step to the other.
extern form_field print_choice;
form_field save_choice{
    .alt_prev = &print_choice, .field_row = 13, .field_col = 30, .field_width = 18,
    .field_max = 18, .field_text = save_text, .field_chars = "", .alt_next = &print_choice};
form_field print_choice{
    .alt_prev = &save_choice, .field_row = 13, .field_col = 30, .field_width = 18, .field_max = 18,
    .field_text = print_text, .field_chars = "", .alt_next = &save_choice};
form_field file_name_field{
    .field_row = 9, .field_col = 30, .field_width = static_cast<int>(file_name_width),
    .field_max = static_cast<int>(file_name_width), .field_text = file_name_text,
    .field_chars = file_name_characters};

window_desc choice_window{
    .left = 1, .top = 1, .right = 80, .bottom = 25, .title = "Print/Save Options", .subtitle = "",
    .key_line = key_line, .colours = standard_colours, .pane_count = 1, .current_pane = 0};
window_desc file_name_window{
    .left = 1, .top = 1, .right = 80, .bottom = 25, .title = "Save to a File", .subtitle = "",
    .key_line = key_line, .colours = standard_colours, .pane_count = 1, .current_pane = 0};

void build_file_name_characters() {
    std::size_t n = 0;
    for (int c = '!'; c <= 127; ++c) {
        file_name_characters[n++] = static_cast<char>(c);
    }
    file_name_characters[n] = '\0';
}

// Both forms end on Esc or F10 and show the form's help file on F1. The head
// becomes the field that heads the chain when the form ends.
int run_one_form(form_field*& head, const char* help_file) {
    form_desc form{.head = head, .field_number = 1, .exit_chars = char_keys<key_esc>,
                   .exit_scans = scan_keys<key_f10>, .left_bracket = '[', .right_bracket = ']',
                   .left_more = ' ', .right_more = ' ', .help_escape = '$',
                   .fallback_help = help_file};
    const int key = run_form(form);
    head = form.head;
    return key;
}

// The choice form, always starting on " Print the Report ". Returns the key
// that ended it and sets print_save_choice.
int run_choice_form(const report_text& report) {
    draw_window(choice_window);
    set_colour(7, 1);
    tty_put_text_at(6, 12, "\xFE  Use the left and right arrow keys to switch between");
    tty_put_text_at(7, 12, "   'Print the Report' and 'Save to a File'.");
    tty_put_text_at(9, 12, "\xFE  After making a selection, press [F10] to continue.");
    std::memcpy(print_text, print_alternative, sizeof print_text);
    std::memcpy(save_text, save_alternative, sizeof save_text);
    form_field* fields[] = {&print_choice, &save_choice};
    for (form_field* f : fields) {
        f->prev_field = nullptr;
        f->next_field = nullptr;
        f->field_help = report.choice_help;
    }
    // The chain's head is the alternative shown when the form ended.
    form_field* head = &print_choice;
    int key = run_one_form(head, report.choice_help);
    print_save_choice = platform::same_blind(head->field_text, print_alternative) ? 'p' : 's';
    return key;
}

// The file-name form; the field holds "H:" and blanks after a reset, else
// the name last typed. The typed name loses its trailing blanks.
int run_file_name_form(const report_text& report) {
    draw_window(file_name_window);
    set_colour(7, 1);
    tty_put_text_at(9, 18, "File Name..");
    if (reset_file_name) {
        std::memset(file_name_text, ' ', file_name_width);
        std::memcpy(file_name_text, "H:", 2);
        file_name_text[file_name_width] = '\0';
    }
    file_name_field.field_help = report.file_name_help;
    form_field* head = &file_name_field;
    int key = run_one_form(head, report.file_name_help);
    output_file_name.assign(file_name_text, strnlen(file_name_text, file_name_width));
    while (!output_file_name.empty() && output_file_name.back() == ' ') {
        output_file_name.pop_back();
    }
    return key;
}

void error_box(const char* text) {
    show_message(text, std::strlen(text), '$', 'E');
    wait_key();
    remove_message();
}

// Saves under the typed name, then offers the name again: the teacher can
// save once more, under another name, or leave with Esc.
void save_loop(const report_text& report) {
    for (;;) {
        reset_file_name = true;
        int result = save_report_file(report, output_file_name);
        if (result < 0) {
            error_box(open_error);
            reset_file_name = false;
        } else if (result == 0) {
            reset_file_name = false;
        } else {
            show_file_error(result, output_file_name);
        }
        if (run_file_name_form(report) == key_esc) {
            return;
        }
    }
}

}  // namespace

int output_report(const report_text& report) {
    const bool remember = report.remember_choice && report.remembered_choice != nullptr;
    if (!remember || *report.remembered_choice == 0) {
        clear_screen();
    }
    build_file_name_characters();
    do {
        reset_file_name = true;
        if (remember && *report.remembered_choice != 0) {
            print_save_choice = *report.remembered_choice;
            last_exit_key = 0;
        } else {
            last_exit_key = run_choice_form(report);
        }
        if (last_exit_key == key_esc) {
            // Nothing is output.
        } else if (print_save_choice == 'p') {
            if (remember) {
                *report.remembered_choice = 'p';
            }
            print_report(report);
        } else {
            if (remember) {
                *report.remembered_choice = 's';
            }
            if (run_file_name_form(report) == key_f10) {
                save_loop(report);
            }
            last_exit_key = 0;
        }
    } while (!remember && last_exit_key != key_esc);
    hide_cursor();
    return 0;
}

}  // namespace logreview
