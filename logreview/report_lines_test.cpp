/*
 * Checks the report body, its helpers, the heading lines and the class summary chart. Most cases
 * set up a small fixture, fill in activities and compare the built lines with exact texts, so a
 * shift of one column shows up. One case takes the longer way: it writes a summary in memory,
 * reads it back through the summary reader and cuts the activities to each report's limit before
 * building the lines. The numbers in the result entries are roster index, mastered, scored runs,
 * average score, H and minutes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/summary_builder.h"
#include "logreview/report_headings.h"
#include "logreview/report_chart.h"
#include "logreview/report_fixture.h"
#include "logreview/report_lines.h"

namespace {

using namespace formats;
using namespace logreview;

using logreview::testing::act;
using logreview::testing::entry;

// A class of three (one never ran the program) and the teacher.
struct small_class {
    // Bob's id is in lower case here and in upper case in the roster, so his results are found
    // only if case is ignored.
    std::vector<std::string> students = {entry("Doe, Ann", "ANN"), entry("Never, Ran", "NEVER"),
                                         entry("Roe, Bob", "bob"), entry("Teacher, T", "SMITH")};
    // Result entries use these positions: 0 is Bob, 1 is Ann. The other two are not listed and get
    // no results.
    std::vector<roster_id> roster = {roster_id_of("BOB"), roster_id_of("ANN")};
    std::vector<activity_entry> activities;
    // Reads the activities as they are at the call, so they must be set before it.
    std::vector<std::string> build(char kind) {
        return build_report_lines({kind, &students, &roster, &activities, "X/-"});
    }
};

TEST(MasteredReport, OneRowPerStudentWithTheThreeMarks) {
    small_class c;
    // Covers each way to a mark: mastered gives X, scored runs alone give /, and both an entry
    // with no scored run and a missing entry give -.
    c.activities = {act(1, "Count", {result_of(1, true, 1, 90, 0, 5), result_of(0, false, 2, 40, 0, 5)}),
                    act(2, "Add", {result_of(1, false, 0, 0, 0, 5)}),
                    act(0xFF61, nullptr, {result_of(0, true, 3, 80, 0, 9), result_of(1, false, 1, 50, 0, 1)})};
    const std::vector<std::string> lines = c.build('M');
    const std::string legend(1, '\xFF');
    const std::vector<std::string> expected = {
        "Doe, Ann                      X  -  /",
        "Never, Ran                    -  -  -",
        "Roe, Bob                      /  -  X",
        "Teacher, T                    -  -  -",
        legend,
        legend + "LEGEND",
        legend + legend + "1 : Count",
        legend + legend + "2 : Add",
        legend + legend + "a : Activity not named",
    };
    EXPECT_EQ(lines, expected);
}

TEST(MasteredReport, EachResultEntryJudgedAlone) {
    small_class c;
    // A later entry of the same student decides by itself: mastered, then a
    // scored run without mastery gives the second mark.
    c.activities = {act(1, "A", {result_of(1, true, 1, 90, 0, 1), result_of(1, false, 1, 10, 0, 1)}),
                    act(2, "B", {result_of(1, false, 1, 10, 0, 1), result_of(1, false, 0, 0, 0, 1)})};
    // In the first activity the later scored run replaces X with /. In the second the later entry
    // has no scored run and leaves the / in place.
    EXPECT_EQ(c.build('M')[0], "Doe, Ann                      /  /");
}

TEST(SummaryReport, FourValueLinesAndTheAverages) {
    small_class c;
    // Ann's averages: runs (2 + 1) / 2 = 1, score (2 * 80 + 1 * 50) / 3 = 70, minutes (65 + 5) / 2
    // = 35, H (3 + 1) / 2 = 2.
    c.activities = {act(1, "Count", {result_of(1, false, 2, 80, 3, 65)}),
                    act(2, "Add", {result_of(1, false, 1, 50, 1, 5), result_of(0, false, 0, 0, 2, 7)})};
    const std::vector<std::string> lines = c.build('S');
    // Four students with four value lines and an empty one, then the blank line and the LEGEND
    // line, then two activity names: 24.
    ASSERT_EQ(lines.size(), 5u * 4 + 2 + 2);
    EXPECT_EQ(lines[0], "Doe, Ann                  A    1    2    1");
    EXPECT_EQ(lines[1], "                          S   70   80   50");
    EXPECT_EQ(lines[2], "                          T 0:35 1:05 0:05");
    EXPECT_EQ(lines[3], "                          H    2    3    1");
    EXPECT_EQ(lines[4], "");
    // Never ran: only the letters. Only runs without a score: values, no averages.
    EXPECT_EQ(lines[5], "Never, Ran                A");
    EXPECT_EQ(lines[6], "                          S");
    // Five lines per student put Bob's first at 10. His only entry is in the second activity, so
    // the first column is blank, and without a scored run the average column is blank too.
    EXPECT_EQ(lines[10], "Roe, Bob                  A              0");
    EXPECT_EQ(lines[12], "                          T           0:07");
}

TEST(SummaryReport, AveragesDoNotGoRoundOnLargeCounts) {
    small_class c;
    // 20 activities of 20 runs at 90 each: 36000 weighted points, beyond 16 bits.
    for (std::uint16_t j = 1; j <= 20; ++j) c.activities.push_back(act(j, "A", {result_of(1, false, 20, 90, 0, 600)}));
    const std::vector<std::string> lines = c.build('S');
    // Six characters from column 26 take in the letter and the average, which ends at column 31.
    EXPECT_EQ(lines[0].substr(26, 6), "A   20");
    EXPECT_EQ(lines[1].substr(26, 6), "S   90");
    EXPECT_EQ(lines[2].substr(26, 6), "T 9.59");
}

TEST(HoursAndMinutes, Texts) {
    struct {
        long minutes;
        // 599 and 600 stand on either side of the ten hour limit, where the colon turns into a
        // point.
        const char* text;
    } cases[] = {{0, "0:00"}, {5, "0:05"}, {65, "1:05"}, {75, "1:15"}, {599, "9:59"}, {600, "9.59"}, {1000, "9.59"}};
    for (const auto& c : cases) EXPECT_EQ(format_hours_minutes(c.minutes), c.text) << c.minutes;
}

TEST(RosterIndex, TheIdAfterTheBracketWithoutRegardToCase) {
    const std::vector<roster_id> roster = {roster_id_of("ANN"), roster_id_of("Bob"), roster_id_of("BOB")};
    // "Bob" and "BOB" both match, and the lower index is returned.
    EXPECT_EQ(find_roster_index(entry("X", "bob"), roster), 1);
    EXPECT_EQ(find_roster_index(entry("X", "ANN"), roster), 0);
    // The ids are compared at full padded width, so the beginning of an id is not enough.
    EXPECT_EQ(find_roster_index(entry("X", "AN"), roster), -1);
}

// The activities have no results, as the column header uses only their numbers.
std::vector<activity_entry> numbered(int n) {
    std::vector<activity_entry> acts;
    for (int j = 1; j <= n; ++j) acts.push_back(act(static_cast<std::uint16_t>(j), "A", {}));
    return acts;
}

TEST(ReportHeadings, ColumnHeaderNumbersStandAboveTheirColumns) {
    const std::vector<activity_entry> acts = {act(1, "A", {}), act(12, "B", {}), act(0x0161, "C", {})};
    // The numbers end at columns 31, 34 and 37, so the two digits of 12 take 33 and 34.
    const std::string m = column_header_line('M', acts);
    EXPECT_EQ(m.size(), 255u);
    EXPECT_EQ(m.substr(0, 40), " STUDENT NAME                  1 12  a  ");
    // The columns are five wide here, and the numbers end at 37, 42 and 47.
    const std::string s = column_header_line('S', acts);
    EXPECT_EQ(s.substr(0, 48), " STUDENT NAME                AVG.    1   12    a");
    // Printed without its first character, each number ends above its mark.
    small_class c;
    c.activities = {act(1, "A", {}), act(12, "B", {}), act(0x0161, "C", {})};
    const std::string row = c.build('M')[0];
    // The header without its first character must have a number's last digit or letter at 30, 33
    // and 36, where the body puts the marks.
    for (std::size_t j = 0; j < 3; ++j) EXPECT_NE(m.substr(1)[30 + 3 * j], ' ');
    EXPECT_EQ(row[30], '-');
}

TEST(ReportHeadings, CondensedPrintFromEighteenActivities) {
    // The last number ends at 31 + 3 * 16 = 79 with 17 activities, exactly 80 characters; with 18
    // it ends at 82 and passes the limit.
    for (int n : {17, 18}) {
        const std::vector<std::string> header =
            print_header("T", "C", "U", band_line('M'), column_header_line('M', numbered(n)));
        ASSERT_EQ(header.size(), 8u);
        EXPECT_EQ(header[4], n == 17 ? "" : "\x0F") << n;
        EXPECT_EQ(header[5], band_line('M').substr(1));
        EXPECT_EQ(header[6].substr(0, 12), "STUDENT NAME");
        EXPECT_EQ(header[7], "");
    }
}

TEST(ReportHeadings, TitleClassAndUnitLines) {
    EXPECT_EQ(title_line('S', 1987, 12, 21), "Class Summary Report          December 21, 1987");
    const std::string cl = class_line("Science 4", "Math Facts");
    EXPECT_EQ(cl.size(), 80u);
    // The class part fills 39 columns, so PROGRAM starts at column 40 after one blank.
    EXPECT_EQ(cl.substr(0, 60), "CLASS: Science 4                        PROGRAM: Math Facts ");
    unit_entry unit{};
    unit.unit_id = 0x0142;
    // Ten characters of "UNIT: B - " and 68 of the name come to 78, so the unit is cut at 39 and
    // LESSON keeps its place.
    unit.unit_name = std::string(68, 'u');
    lesson_entry lesson{};
    lesson.lesson_id = 3;
    lesson.lesson_name = "Halves";
    const std::string ul = unit_line(unit, lesson);
    EXPECT_EQ(ul.size(), 80u);
    EXPECT_EQ(ul.substr(0, 10), "UNIT: B - ");
    EXPECT_EQ(ul.substr(39, 20), " LESSON: 3 - Halves ");
}

TEST(ReportLines, ActivityLimits) {
    EXPECT_EQ(activity_limit('M'), 34);
    EXPECT_EQ(activity_limit('S'), 20);
}

}  // namespace

namespace {

// A lesson of 40 activities gives 34 columns ('M') and 20 ('S'), and as
// many legend lines.
TEST(ReportLines, FortyActivitiesAreCutToEachReportsLimit) {
    std::vector<formats::summary_activity> acts;
    for (int j = 1; j <= 40; ++j) acts.push_back(formats::activity_of(static_cast<std::uint8_t>(j), 0, "Task"));
    std::vector<std::uint8_t> bytes = formats::summary_bytes("Math", {"ANN"}, {formats::lesson_of(1, "U", 1, "L", acts)});
    // The view points into bytes, which must stay alive and unchanged while the source is read.
    logreview::memory_bytes view{bytes.data(), bytes.size()};
    const logreview::summary_source source = logreview::memory_source(&view);
    std::vector<logreview::unit_entry> units;
    // An ASSERT, because the lines after it use the first unit and lesson.
    ASSERT_EQ(logreview::read_units_and_lessons(source, &units), 0);
    const logreview::lesson_entry& lesson = units.at(0).lessons.at(0);
    ASSERT_EQ(lesson.activity_count, 40);
    const std::vector<std::string> students = {logreview::testing::entry("Doe, Ann", "ANN")};
    const std::vector<formats::roster_id> roster = {formats::roster_id_of("ANN")};
    for (char kind : {'M', 'S'}) {
        // The cut is made by the caller; build_report_lines itself prints as many activities as it
        // is given.
        const int n = std::min<int>(lesson.activity_count, logreview::activity_limit(kind));
        std::vector<logreview::activity_entry> activities;
        ASSERT_EQ(logreview::read_lesson_activities(source, lesson, n, &activities), 0);
        const std::vector<std::string> lines =
            logreview::build_report_lines({kind, &students, &roster, &activities, "X/-"});
        const std::size_t columns = kind == 'M' ? 34 : 20;
        // One student line for 'M' or five for 'S', plus the legend and its two opening lines: 1 +
        // 34 + 2 = 37 and 5 + 20 + 2 = 27.
        EXPECT_EQ(lines.size(), (kind == 'M' ? 1u : 5u) + columns + 2) << kind;
        // The last legend line names the last activity kept, 34 or 20, so the cut drops the end of
        // the lesson and not its start.
        EXPECT_EQ(lines.back(), std::string(2, '\xFF') + std::to_string(columns) + " : Task") << kind;
    }
}

// The chart that ends the class summary's PDF.
TEST(ClassSummaryChart, TheMeanOfTheListedStudentsWithAScoredRun) {
    small_class c;
    c.activities = {
        // Ann's 80 and Bob's 51: 131 / 2, the remainder dropped.
        act(1, "Count", {result_of(1, false, 2, 80, 0, 5), result_of(0, false, 1, 51, 0, 5)}),
        // Bob's entry without a scored run, and one of nobody listed (the
        // summary's third id), count for nothing.
        act(2, "Add", {result_of(1, false, 1, 90, 0, 5), result_of(0, false, 0, 10, 0, 5),
                       result_of(2, false, 3, 20, 0, 5)}),
        // Nobody with a scored run: no value.
        act(0xFF61, nullptr, {result_of(0, false, 0, 0, 0, 5)}),
        act(4, "None", {}),
    };
    const report_input input{'S', &c.students, &c.roster, &c.activities, "X/-"};
    // Each student weighs the same; counted by runs, 80 twice and 51 once would give 211 / 3 = 70
    // instead of 65.
    EXPECT_EQ(class_average_scores(input), (std::vector<int>{65, 90, -1, -1}));
    // A bar per activity, labelled as the report's columns are.
    const platform::pdf_bar_chart chart = class_summary_chart(input, {"TITLE", "", "CLASS"});
    EXPECT_EQ(chart.heading, (std::vector<std::string>{"TITLE", "", "CLASS"}));
    std::vector<std::string> labels;
    std::vector<int> values;
    for (const platform::pdf_bar& bar : chart.bars) {
        labels.push_back(bar.label);
        values.push_back(bar.value);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "a", "4"}));
    // An activity without a value keeps its bar with -1, so bars and activities stay in step.
    EXPECT_EQ(values, (std::vector<int>{65, 90, -1, -1}));
}

}  // namespace
