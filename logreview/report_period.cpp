/*
 * Works out the span of dates a parent activity report covers and tests single runs against it.
 * The interactive path draws a window, runs a menu of five options and, for options 2 to 4,
 * repeats a date form until its dates pass or Esc is pressed; the non-interactive path applies the
 * same checks to dates handed in. Both end in the same routine that writes the period. The option
 * and form fields and the date buffers behind them are file-level state, so the screen refills the
 * dates on entry and must build the menu before it shows an option's text again.
 */
#include "logreview/report_period.h"

#include <cstdio>
#include <cstring>

#include "logreview/menu_form.h"
#include "toolkit/toolkit.h"

namespace logreview {

namespace {

using toolkit::form_field;

struct period_option {
    int row;
    const char* text;  // also the period_text
    const char* help_file;
};

constexpr int option_count = 5;
constexpr int option_column = 23;
constexpr int option_width = 45;  // the bullet and 44 characters

// Indexed by choice - 1, so the order here fixes the meaning of choices 1 to 5 in the date form,
// the checks and the period test. The longest text fills the 44 characters exactly.
const period_option options[option_count] = {
    {8, "Report Today's Activity", "TOVDATE.HLP"},
    {10, "Report Activity On and Before a Certain Date", "TOVDATEA.HLP"},
    {12, "Report Activity On and After a Certain Date", "TOVDATEB.HLP"},
    {14, "Report Activity On and Between Two Dates", "TOVDATEC.HLP"},
    {16, "Report All Activity", "TOVDATED.HLP"},
};

// The help that stands in when a help file cannot be read: the name of the
// period screen's own help file, shown in an error box.
const char missing_help[] = "TOVDATE.HLP";
const char date_help[] = "TOVDAT2.HLP";
// Digits only; Enter is refused inside a date field.
const char date_chars[] = "0123456789\xff\r";

const char invalid_date[] =
    "$tInvalid Date Entered$tPlease correct the date just entered, or press [Esc] to return "
    "to the 'Class Reporting Options' screen.$b[Esc]=Continue$b";

toolkit::window_desc period_window{
    .left = 1, .top = 1, .right = 80, .bottom = 25,
    .subtitle = "Review Student Activity Report for Parents",
    .key_line = "[F1]=Help  [F10]=Continue  [Esc]=Exit", .colours = toolkit::standard_colours,
    .pane_count = 1, .current_pane = -1};

char option_text[option_count][option_width + 1];
form_field option_fields[option_count];

// The form's fields point straight into these buffers: what is typed lands here, and it is still
// here when the form is run again.
date_fields dates;
form_field date_form[6];

// Labels and fields of the date form of options 2, 3 and 4: the from-date
// on one row, and for option 4 the to-date on the row below.
struct date_layout {
    int from_row;
    int month_label_column;
    const char* month_label;
    bool with_to_date;
};

// Indexed by choice - 2. Each from-date row lies two below the row of its option in the menu.
const date_layout layouts[3] = {
    {12, 26, "Month:", false},
    {14, 26, "Month:", false},
    {16, 21, "From Month:", true},
};

void draw_period_window(const char* class_title) {
    period_window.title = class_title;
    toolkit::run_window(period_window, nullptr);
}

int choose_option(int& choice) {
    for (int i = 0; i < option_count; ++i) {
        // The bullet, 44 padded characters and the terminator fill the 46 bytes exactly; a longer
        // option text would be cut.
        std::snprintf(option_text[i], sizeof option_text[i], "\xf9%-44s", options[i].text);
        set_menu_item(option_fields[i], options[i].row, option_column, option_width, option_text[i],
                      options[i].help_file);
    }
    chain_fields(option_fields, option_count, false);
    return run_menu(option_fields, choice, missing_help);
}

// One row of the date form: its labels, and its month, day and year fields
// in fields[0..2].
void place_date_row(int row, int month_label_column, const char* month_label, char* month,
                    char* day, char* year, form_field* fields) {
    // The start columns differ so that every month label ends in column 31: 26 + 6, 21 + 11 and 23
    // + 9 all give 32 as the next column.
    toolkit::tty_put_text_at(row, month_label_column, month_label);
    toolkit::tty_put_text_at(row, 44, "Day:");
    toolkit::tty_put_text_at(row, 57, "Year:");
    fields[0] = form_field{
        .field_row = row, .field_col = 33, .field_width = 2, .field_max = 2, .field_text = month,
        .field_chars = date_chars, .field_help = date_help};
    fields[1] = form_field{
        .field_row = row, .field_col = 49, .field_width = 2, .field_max = 2, .field_text = day,
        .field_chars = date_chars, .field_help = date_help};
    fields[2] = form_field{
        .field_row = row, .field_col = 63, .field_width = 4, .field_max = 4, .field_text = year,
        .field_chars = date_chars, .field_help = date_help};
}

// Only for choices 2 to 4; any other would index outside the layouts.
int run_date_form(int choice) {
    const date_layout& layout = layouts[choice - 2];
    place_date_row(layout.from_row, layout.month_label_column, layout.month_label,
                   dates.from_month, dates.from_day, dates.from_year, &date_form[0]);
    int field_count = 3;
    if (layout.with_to_date) {
        place_date_row(layout.from_row + 1, 23, "To Month:", dates.to_month, dates.to_day,
                       dates.to_year, &date_form[3]);
        field_count = 6;
    }
    // Only the fields in use are chained, so for options 2 and 3 the to-date fields stay out of
    // the form and keep today's date.
    chain_fields(date_form, field_count, false);
    toolkit::form_desc form{
        .head = &date_form[0], .field_number = 1, .exit_chars = form_exit_chars,
        .exit_scans = form_exit_scans, .left_bracket = '[', .right_bracket = ']', .left_more = ' ',
        .right_more = ' ', .help_escape = '$', .fallback_help = missing_help};
    return toolkit::run_form(form);
}

// Each pass shifts the text one place right and puts "0" in front: "88" in a year field goes to
// "088", then "0088". An empty field ends after width passes, when the first "0" reaches the last
// place. The terminator at text[width] is not touched, and a leading blank, as in " 5", stays for
// the digit check to refuse.
void normalize_field(char* text, int width) {
    while (text[width - 1] == ' ' || text[width - 1] == '\0') {
        std::memmove(text + 1, text, static_cast<std::size_t>(width - 1));
        text[0] = '0';
    }
}

// Pads the caller's fields in place, so they hold the padded form even when the dates are refused.
// The to-date counts only for option 4. The order of the two dates is not compared.
bool dates_valid(int choice, date_fields& fields) {
    normalize_date_fields(fields);
    if (!valid_date(fields.from_month, fields.from_day, fields.from_year)) {
        return false;
    }
    return choice != 4 || valid_date(fields.to_month, fields.to_day, fields.to_year);
}

// The target must hold 9 bytes: eight digits and the terminator.
void form_date(char* date, const char* year, const char* month, const char* day) {
    std::snprintf(date, 9, "%.4s%.2s%.2s", year, month, day);
}

void fill_period(int choice, const date_fields& fields, report_period& period) {
    period.period_choice = choice;
    period.period_text = options[choice - 1].text;
    form_date(period.from_date, fields.from_year, fields.from_month, fields.from_day);
    form_date(period.to_date, fields.to_year, fields.to_month, fields.to_day);
}

bool is_digits(const char* text, int width) {
    for (int i = 0; i < width; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

// The date must have at least its eight characters, since month and day are read at offsets 4 and
// 6: "20261222" gives "2026", "12" and "22".
void fill_date_fields(date_fields& fields, const char* date) {
    std::snprintf(fields.from_year, sizeof fields.from_year, "%.4s", date);
    std::snprintf(fields.from_month, sizeof fields.from_month, "%.2s", date + 4);
    std::snprintf(fields.from_day, sizeof fields.from_day, "%.2s", date + 6);
    std::memcpy(fields.to_year, fields.from_year, sizeof fields.to_year);
    std::memcpy(fields.to_month, fields.from_month, sizeof fields.to_month);
    std::memcpy(fields.to_day, fields.from_day, sizeof fields.to_day);
}

void normalize_date_fields(date_fields& fields) {
    normalize_field(fields.from_month, 2);
    normalize_field(fields.from_day, 2);
    normalize_field(fields.from_year, 4);
    normalize_field(fields.to_month, 2);
    normalize_field(fields.to_day, 2);
    normalize_field(fields.to_year, 4);
}

bool valid_date(const char* month, const char* day, const char* year) {
    // The arithmetic below relies on this: every place must hold a digit, so a blank or an early
    // terminator is refused here.
    if (!is_digits(month, 2) || !is_digits(day, 2) || !is_digits(year, 4)) {
        return false;
    }
    int m = (month[0] - '0') * 10 + (month[1] - '0');
    int d = (day[0] - '0') * 10 + (day[1] - '0');
    int y = (year[0] - '0') * 1000 + (year[1] - '0') * 100 + (year[2] - '0') * 10 + (year[3] - '0');
    if (d < 1 || d > 31 || m < 1 || m > 12) {
        return false;
    }
    // 29 February is taken in every year.
    if (m == 2 && d >= 30) {
        return false;
    }
    if ((m == 4 || m == 6 || m == 9 || m == 11) && d == 31) {
        return false;
    }
    // A two-digit year fails here, as "88" has become 0088.
    return y >= 1980 && y <= 2999;
}

int period_screen(const char* class_title, const char* today_date, report_period& period) {
    fill_date_fields(dates, today_date);
    draw_period_window(class_title);
    int choice = 1;
    int key = choose_option(choice);
    if (key == platform::key_esc) {
        return key;
    }
    // Options 1 and 5 have no form, so they report F10 whichever key ended the menu, apart from
    // Esc.
    key = platform::key_f10;
    if (choice >= 2 && choice <= 4) {
        for (;;) {
            // Drawn afresh on every pass, with only the chosen option put back above its date row.
            draw_period_window(class_title);
            toolkit::tty_put_text_at(options[choice - 1].row, option_column, option_text[choice - 1]);
            key = run_date_form(choice);
            if (key == platform::key_esc || dates_valid(choice, dates)) {
                break;
            }
            toolkit::show_message(invalid_date, std::strlen(invalid_date), '$', 'N');
            toolkit::wait_key();
            toolkit::remove_message();
        }
    }
    fill_period(choice, dates, period);
    return key;
}

// The fields come by value, so the padding changes this copy and not the caller's. Options 1 and 5
// take their dates unchecked.
bool set_period(int choice, date_fields fields, report_period& period) {
    if (choice < 1 || choice > option_count) return false;
    if (choice >= 2 && choice <= 4 && !dates_valid(choice, fields)) return false;
    fill_period(choice, fields, period);
    return true;
}

// Comparing eight characters of YYYYMMDD as text gives calendar order. Options 1 to 3 look at the
// start date alone: a run from 20260331 to 20260401 counts as on or before 20260331. Option 4
// needs the whole run inside, so the same run falls outside 20260301 to 20260331.
bool in_report_period(const char* start_date, const char* end_date, const report_period& period) {
    switch (period.period_choice) {
    case 1:
        return std::strncmp(start_date, period.from_date, 8) == 0;
    case 2:
        return std::strncmp(start_date, period.from_date, 8) <= 0;
    case 3:
        return std::strncmp(start_date, period.from_date, 8) >= 0;
    case 4:
        return std::strncmp(start_date, period.from_date, 8) >= 0 &&
               std::strncmp(end_date, period.to_date, 8) <= 0;
    default:
        return true;
    }
}

}  // namespace logreview
