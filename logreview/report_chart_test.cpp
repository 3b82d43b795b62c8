/*
 * Checks the class average per activity and the bar chart made from these averages. The fixture
 * holds the listed students, the summary roster and the activities, and hands out a report_input
 * that points at them; a test fills in the activities first and then asks for the averages or the
 * chart. A result entry names its student by position in the roster, not in the student list.
 */
#include "logreview/report_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/summary_builder.h"
#include "logreview/report_fixture.h"

namespace {

using namespace formats;
using namespace logreview;

using logreview::testing::act;
using logreview::testing::entry;

// Three students in the summary and one who never ran the program.
struct chart_class {
    std::vector<std::string> students = {entry("Doe, Ann", "ANN"), entry("Never, Ran", "NEVER"),
                                         entry("Roe, Bob", "bob"), entry("Poe, Cy", "CY")};
    // The order differs from the student list, so a result finds its student only through the id:
    // index 0 is Bob, who stands third in the list.
    std::vector<roster_id> roster = {roster_id_of("BOB"), roster_id_of("ANN"), roster_id_of("CY"),
                                     roster_id_of("GONE")};
    std::vector<activity_entry> activities;
    // The result points at the members and must not outlive this object.
    report_input input() const { return {'S', &students, &roster, &activities, "X/-"}; }
};

TEST(ClassSummaryChart, TheMeanOfTheListedStudentsWithAScoredRun) {
    chart_class c;
    c.activities = {
        // 80, 50 and 71: 201 / 3, the remainder dropped.
        act(1, "Count", {result_of(1, false, 2, 80, 0, 5), result_of(0, false, 1, 50, 0, 5),
                         result_of(2, true, 4, 71, 0, 9)}),
        // Bob's entry without a scored run and GONE, who is not listed, count
        // for nothing.
        act(2, "Add", {result_of(1, false, 1, 90, 0, 5), result_of(0, false, 0, 10, 0, 5),
                       result_of(3, false, 3, 20, 0, 5)}),
        // Nobody with a scored run: no value.
        act(0xFF61, nullptr, {result_of(0, false, 0, 0, 0, 5)}),
        act(4, "None", {}),
    };
    // Each student counts once, however many runs there were: weighted by their 2, 1 and 4 runs
    // the scores would give 494 / 7, or 70, not 67.
    EXPECT_EQ(class_average_scores(c.input()), (std::vector<int>{67, 90, -1, -1}));
}

TEST(ClassSummaryChart, ABarPerActivityLabelledAsItsColumn) {
    chart_class c;
    c.activities = {act(1, "Count", {result_of(1, false, 2, 80, 0, 5)}),
                    act(0xFF61, nullptr, {result_of(0, false, 1, 100, 0, 5)})};
    const platform::pdf_bar_chart chart = class_summary_chart(c.input(), {"TITLE", "", "CLASS"});
    EXPECT_EQ(chart.heading, (std::vector<std::string>{"TITLE", "", "CLASS"}));
    ASSERT_EQ(chart.bars.size(), 2u);
    EXPECT_EQ(chart.bars[0].label, "1");
    EXPECT_EQ(chart.bars[0].value, 80);
    EXPECT_EQ(chart.bars[1].label, "a");
    EXPECT_EQ(chart.bars[1].value, 100);
}

}  // namespace
