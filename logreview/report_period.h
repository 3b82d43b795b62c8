// The period a parent activity report covers: today, on and before a date,
// on and after a date, between two dates, or all activity. The period screen
// asks for it; the period test decides whether one run of a log lies in it.
//
// Use in the parent report flow:
//
//     report_period period{};
//     if (period_screen(info.class_title, info.today_date, period) == platform::key_esc) {
//         return;  // back to the main menu
//     }
//     // period.period_text is the subtitle of the student selection screen;
//     // for each run of a log, with its start and end dates as YYYYMMDD:
//     if (in_report_period(run_start_date, run_end_date, period)) { ... }
#pragma once

#include <cstdint>

namespace logreview {

struct report_period {
    int period_choice = 1;            // 1 to 5, the option chosen
    const char* period_text = "";     // the option's text
    char from_date[9] = "";           // YYYYMMDD; today for options 1 and 5
    char to_date[9] = "";             // YYYYMMDD; today unless option 4
};

// Shows the period screen and, for the options with dates, the date form
// until the dates are valid. Returns the ending key: Esc when the teacher
// left the screen (the period is then not set), otherwise F10.
int period_screen(const char* class_title, const char* today_date, report_period& period);

// Whether a run that started on start_date and ended on end_date (both
// YYYYMMDD) belongs to the period.
bool in_report_period(const char* start_date, const char* end_date, const report_period& period);

// The dates as the date form holds them, and their checks.
struct date_fields {
    char from_month[3];
    char from_day[3];
    char from_year[5];
    char to_month[3];
    char to_day[3];
    char to_year[5];
};

// The period of option `choice` (1 to 5) with the dates as the date form
// holds them (today's in fields the option does not ask for): the fields are
// normalised and checked as the form checks them, and the period is set as
// the period screen sets it. False, the period untouched, for a date the
// form refuses.
bool set_period(int choice, date_fields fields, report_period& period);

// All six fields from a YYYYMMDD date.
void fill_date_fields(date_fields& fields, const char* date);

// Pads every field on the left with "0" while its last character is a blank
// or empty: "5" becomes "05", "88" as a year "0088", an empty field all zeros.
void normalize_date_fields(date_fields& fields);

// Whether a normalised date is one the reports take: months 01 to 12, days
// 01 to 31 that the month can have (29 February in every year), years 1980
// to 2999.
bool valid_date(const char* month, const char* day, const char* year);

}  // namespace logreview
