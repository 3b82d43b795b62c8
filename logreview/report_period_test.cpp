// The report period: date checks, the period test, and the period screen
// with its date forms through scripted mode.
#include "logreview/report_period.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "logreview/class_tree_test.h"

namespace logreview {

namespace {

using logreview_test::shows;

TEST(DateFields, NormalizeShiftsShortFieldsRight) {
    date_fields f{};
    // Both the from and the to fields take this one date. The four-byte copies below leave the
    // fifth byte of each year alone, so the terminator set here still ends the string.
    fill_date_fields(f, "20261222");
    EXPECT_STREQ(f.from_year, "2026");
    EXPECT_STREQ(f.to_month, "12");
    std::strcpy(f.from_month, "5");
    std::memset(f.from_day, 0, sizeof f.from_day);
    // Blanks count as missing digits: "88  " becomes "088 " and then "0088", one shift for each
    // trailing blank.
    std::memcpy(f.from_year, "88  ", 4);
    // Zero bytes count the same way as blanks, so "1" followed by three of them takes three shifts
    // to become "0001".
    std::memcpy(f.to_year, "1\0\0\0", 4);
    normalize_date_fields(f);
    EXPECT_STREQ(f.from_month, "05");
    EXPECT_STREQ(f.from_day, "00");
    EXPECT_STREQ(f.from_year, "0088");
    EXPECT_STREQ(f.to_year, "0001");
    EXPECT_STREQ(f.to_month, "12");  // full fields stay
    EXPECT_STREQ(f.to_day, "22");
}

// The fields are given already normalised, as valid_date expects. The years sit on both sides of
// each limit (1979 and 1980, 2999 and 3000), and "1a" shows that a character other than a digit is
// refused.
TEST(DateFields, ValidDates) {
    struct {
        const char* month;
        const char* day;
        const char* year;
        bool valid;
    } cases[] = {
        {"12", "22", "2026", true},
        {"04", "31", "1988", false},  // April has 30 days
        {"04", "30", "1988", true},
        {"06", "31", "1988", false},
        {"09", "31", "1988", false},
        {"11", "31", "1988", false},
        {"12", "31", "1988", true},
        {"02", "29", "1987", true},  // taken in every year
        {"02", "30", "1988", false},
        {"00", "10", "1988", false},
        {"13", "10", "1988", false},
        {"10", "00", "1988", false},
        {"10", "32", "1988", false},
        {"01", "40", "1988", false},
        {"01", "01", "1980", true},
        {"01", "01", "1979", false},
        {"01", "01", "1899", false},
        {"01", "01", "0088", false},
        {"12", "31", "2999", true},
        {"01", "01", "3000", false},
        {"1a", "01", "1988", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valid_date(c.month, c.day, c.year), c.valid)
            << c.month << "/" << c.day << "/" << c.year;
    }
}

// Builds a period without the screen. The dates must be eight digits at most, because strcpy fills
// nine-byte arrays; period_text keeps its empty default.
report_period period(int choice, const char* from, const char* to) {
    report_period p{};
    p.period_choice = choice;
    std::strcpy(p.from_date, from);
    std::strcpy(p.to_date, to);
    return p;
}

// For option 2 only the start counts, and it is held against from_date: a run of the 10th to the
// 11th is in when from_date is the 10th, although to_date is the 22nd. Option 3 also goes by the
// start, so a run begun on 30 November is outside a period from 1 December. Option 4 needs the
// start on or after from_date and the end on or before to_date.
TEST(PeriodTest, WhichRunsBelongToThePeriod) {
    struct {
        int choice;
        const char* from;
        const char* to;
        const char* start;
        const char* end;
        bool in;
    } cases[] = {
        {1, "20261222", "20261222", "20261222", "20261222", true},
        {1, "20261222", "20261222", "20261221", "20261222", false},
        {2, "20261222", "20261222", "20261222", "20261223", true},
        {2, "20261222", "20261222", "19991231", "19991231", true},
        {2, "20261222", "20261222", "20261223", "20261223", false},
        {3, "20261201", "20261222", "20261201", "20261201", true},
        {3, "20261201", "20261222", "20261130", "20261201", false},
        {4, "20261201", "20261210", "20261201", "20261210", true},
        // Started on the last day, ended the day after: outside.
        {4, "20261201", "20261210", "20261210", "20261211", false},
        {2, "20261210", "20261222", "20261210", "20261211", true},
        {4, "20261201", "20261210", "20261130", "20261205", false},
        // A to-date before the from-date finds no run.
        {4, "20261210", "20261201", "20261205", "20261205", false},
        {4, "20261210", "20261201", "20261210", "20261210", false},
        {5, "20261222", "20261222", "19800101", "29991231", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(in_report_period(c.start, c.end, period(c.choice, c.from, c.to)), c.in)
            << c.choice << " " << c.from << "-" << c.to << ": " << c.start << "-" << c.end;
    }
}

using PeriodScreen = logreview_test::ClassTreeRun;

// The box's first text row, enough to tell whether the box is on a frame.
const char invalid_box[] = "Invalid Date Entered";

// Menu item 1 opens the period screen.
TEST_F(PeriodScreen, ShowsFiveOptionsOverTheClassWindow) {
    // Frame 0 is the menu and frame n the screen after the nth key read. Enter therefore gives
    // frame 1, the fourth Down frame 5 with the last option lit, the fifth Down frame 6, and the
    // first Esc frame 7.
    tovtest::run_result r = run_class("Enter Down Down Down Down Down Esc Esc");
    ASSERT_EQ(r.exit_code, 0);
    const tovtest::frame& screen = r.frames[1];
    EXPECT_EQ(tovtest::text_at(screen, 2, 33, 15), "Grade 5 Science");
    EXPECT_EQ(tovtest::text_at(screen, 3, 20, 42), "Review Student Activity Report for Parents");
    EXPECT_EQ(tovtest::text_at(screen, 24, 22, 37), "[F1]=Help  [F10]=Continue  [Esc]=Exit");
    const char* options[] = {"Report Today's Activity", "Report Activity On and Before a Certain Date",
                             "Report Activity On and After a Certain Date",
                             "Report Activity On and Between Two Dates", "Report All Activity"};
    for (int i = 0; i < 5; ++i) {
        int row = 8 + 2 * i;
        std::string text = std::string("∙") + options[i];
        // An option fills 45 cells: the bullet and 44 for its text and blanks. The padding is
        // worked out from the option alone because the bullet takes several bytes in UTF-8 but one
        // cell on the screen.
        EXPECT_EQ(tovtest::text_at(screen, row, 23, 45), text + std::string(44 - std::strlen(options[i]), ' '));
        // Columns 23 and 67 are the first and last of the 45 cells, so the bar must cover the full
        // width. 0x0F is bright white on black, 0x17 light grey on blue.
        EXPECT_EQ(tovtest::attribute(screen, row, 23), i == 0 ? 0x0F : 0x17);
        EXPECT_EQ(tovtest::attribute(screen, row, 67), i == 0 ? 0x0F : 0x17);
    }
    // Down from the last option comes round to the first.
    EXPECT_EQ(tovtest::attribute(r.frames[5], 16, 23), 0x0F);
    EXPECT_EQ(tovtest::attribute(r.frames[6], 8, 23), 0x0F);
    // Esc: back to the menu.
    EXPECT_TRUE(shows(r.frames[7], "Class Reporting Options"));
}

TEST_F(PeriodScreen, OptionHelpAndItsFallback) {
    // Help for option 2 only, so that F1 works there and finds no file of its own one option
    // further down.
    write("TOVDATEA.HLP", "$tBefore a Date$tRuns on or before the date.$b[Esc]=Exit Help$b");
    // The two F1 presses are the third and sixth key reads, hence frames 3 and 6. The Esc after
    // each removes the help or the error box, and the last two leave the period screen and the
    // menu.
    tovtest::run_result r = run_class("Enter Down F1 Esc Down F1 Esc Esc Esc");
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_TRUE(shows(r.frames[3], "Before a Date")) << tovtest::screen(r.frames[3]);
    // Option 3's own file is missing: the error box names the screen's help.
    EXPECT_TRUE(shows(r.frames[6], "TOVDATE.HLP")) << tovtest::screen(r.frames[6]);
    EXPECT_FALSE(shows(r.frames[7], "TOVDATE.HLP"));
}

TEST_F(PeriodScreen, DateFormOfEachOption) {
    struct {
        const char* keys;
        int row;
        std::string labels;  // the row from column 20 on
    } cases[] = {
        {"Enter Down Enter", 12, "      Month:[12]        Day:[22]     Year:[2026]"},
        {"Enter Down Down Enter", 14, "      Month:[12]        Day:[22]     Year:[2026]"},
        {"Enter Down Down Down Enter", 16, " From Month:[12]        Day:[22]     Year:[2026]"},
    };
    for (const auto& c : cases) {
        tovtest::run_result r = run_class(std::string(c.keys) + " Esc Esc");
        ASSERT_EQ(r.exit_code, 0) << c.keys;
        // The two closing Escs add one frame each, the menu and the end of the run, so the form is
        // the third frame from the end however many Downs came before.
        const tovtest::frame& form = r.frames[r.frames.size() - 3];
        EXPECT_EQ(tovtest::text_at(form, c.row, 20, 48), c.labels) << tovtest::screen(form);
        EXPECT_TRUE(form.cursor_shown);
        EXPECT_EQ(form.cursor_row, c.row);
        // The row is read from column 20 and its first bracket is the 13th character, at column
        // 32; the month's first digit follows at 33.
        EXPECT_EQ(form.cursor_column, 33);
        // Only the chosen option stays on the screen, above its form.
        EXPECT_EQ(tovtest::screen(form).find("Report Today's Activity"), std::string::npos);
        // The form opens two rows below its option, and the option keeps the row it had in the
        // full list: 10, 12 or 14.
        int option_row = c.row == 12 ? 10 : c.row == 14 ? 12 : 14;
        EXPECT_EQ(tovtest::text_at(form, option_row, 23, 1), "∙");
    }
    // Only option 4 has a second row, directly under the first and with its fields in the same
    // columns.
    tovtest::run_result r = run_class("Enter Down Down Down Enter Esc Esc");
    ASSERT_EQ(r.exit_code, 0);
    const tovtest::frame& form = r.frames[5];
    EXPECT_EQ(tovtest::text_at(form, 17, 20, 48), "   To Month:[12]        Day:[22]     Year:[2026]");
}

// Typed into the date form of option 2 (one date) or 4 (two dates), then
// F10: refused dates bring the box.
TEST_F(PeriodScreen, DateValidation) {
    // The form opens with today's date, 12/22/2026, and a case changes only the fields it types
    // into. "=13" alone thus gives month 13 with day 22. In the two-date form three Tabs lead from
    // the from-month to the to-month.
    struct {
        const char* keys;
        bool refused;
    } cases[] = {
        {"Down Enter F10", false},                              // today
        {"Down Enter =04 Tab =31 Tab =1988 F10", true},         // 31 April
        {"Down Enter =02 Tab =29 Tab =1987 F10", false},        // 29 February 1987
        {"Down Enter =02 Tab =30 Tab =1988 F10", true},
        {"Down Enter =13 F10", true},
        {"Down Enter Tab =00 F10", true},
        {"Down Enter Tab Tab Del Del Del Del =88 F10", true},    // 0088
        {"Down Enter Tab Tab =1979 F10", true},
        {"Down Down Enter Tab Tab =1980 F10", false},
        {"Down Down Down Enter Tab =10 Tab Tab =01 F10", false},  // to-date before from-date
        {"Down Down Down Enter Tab Tab Tab =04 Tab =31 F10", true},  // the to-date is checked
    };
    for (const auto& c : cases) {
        std::string keys = std::string("Enter ") + c.keys;
        tovtest::run_result r = run_class(keys + " Esc Esc");
        // A word such as "=04" is one read per character, so words can't be counted as frames.
        // "Enter Down Enter =13 F10" makes six reads, and the answer to F10 is on frame 6.
        std::size_t after = logreview_test::key_reads(keys);
        ASSERT_GT(r.frames.size(), after) << c.keys;
        EXPECT_EQ(shows(r.frames[after], invalid_box), c.refused)
            << c.keys << "\n" << tovtest::screen(r.frames[after]);
    }
}

TEST_F(PeriodScreen, RefusedDateKeepsWhatWasTypedUntilCorrectedOrEsc) {
    // F10 is the 12th read, with "=88" counting as two. The "x" is the 13th and only removes the
    // box, and the four digits of 1988 end at the 19th.
    tovtest::run_result r =
        run_class("Enter Down Enter Tab Tab Del Del Del Del =88 F10 =x Tab Tab =1988 F10 Esc Esc Esc");
    ASSERT_EQ(r.exit_code, 0);
    const tovtest::frame& box = r.frames[12];
    const char* box_rows[] = {
        "╔═══════════════════════════════╗", "║     Invalid Date Entered      ║",
        "║                               ║", "║   Please correct the date     ║",
        "║   just entered, or press      ║", "║   [Esc] to return to the      ║",
        "║   'Class Reporting Options'   ║", "║   screen.                     ║",
        "║                               ║", "║        [Esc]=Continue         ║",
        "╚═══════════════════════════════╝"};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(tovtest::text_at(box, 8 + i, 24, 33), box_rows[i]) << tovtest::screen(box);
    }
    // A notice: black on cyan.
    EXPECT_EQ(tovtest::attribute(box, 11, 28), 0x30);
    // Any key removes the box; the form is back with the year normalised.
    const tovtest::frame& again = r.frames[13];
    EXPECT_FALSE(shows(again, invalid_box));
    // The month is still 12, so the key that removed the box was not typed into the form. The
    // cursor is back on the month, which is why the script needs two Tabs to reach the year.
    EXPECT_EQ(tovtest::text_at(again, 12, 32, 36), "[12]        Day:[22]     Year:[0088]");
    EXPECT_EQ(again.cursor_column, 33);
    // Corrected: the period is set and the student lists follow.
    EXPECT_EQ(tovtest::text_at(r.frames[19], 12, 62, 6), "[1988]");
    EXPECT_FALSE(shows(r.frames[20], invalid_box));
    EXPECT_TRUE(shows(r.frames[20], "Students With Logs"));
}

TEST_F(PeriodScreen, EscInTheDateFormOrAfterTheBoxReturnsToTheMenu) {
    // After a refused date two Escs are needed, one for the box and one for the form. The Esc
    // added below then leaves the menu, so the menu is the last frame but one.
    for (const char* keys : {"Enter Down Enter Esc", "Enter Down Enter =13 F10 Esc Esc"}) {
        tovtest::run_result r = run_class(std::string(keys) + " Esc");
        ASSERT_EQ(r.exit_code, 0) << keys;
        const tovtest::frame& back = r.frames[r.frames.size() - 2];
        EXPECT_TRUE(shows(back, "Class Reporting Options")) << keys << "\n" << tovtest::screen(back);
    }
}

TEST_F(PeriodScreen, DateHelpAndItsFallback) {
    write("TOVDAT2.HLP", "$tDate Help$tType the month, day and year.$b[Esc]=Exit Help$b");
    tovtest::run_result r = run_class("Enter Down Enter Tab F1 Esc Esc Esc");
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_TRUE(shows(r.frames[5], "Date Help")) << tovtest::screen(r.frames[5]);
    // With the form's own help file gone, F1 must bring the box that names the period screen's
    // help file instead.
    std::filesystem::remove(root / "TOVDAT2.HLP");
    // Without the Tab of the first run, F1 is the fourth read rather than the fifth.
    r = run_class("Enter Down Enter F1 Esc Esc Esc");
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_TRUE(shows(r.frames[4], "TOVDATE.HLP")) << tovtest::screen(r.frames[4]);
}

}  // namespace

}  // namespace logreview
