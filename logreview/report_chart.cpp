/*
 * Averages each activity's scores over the listed students and turns the results into the bars of
 * a chart page. Both functions go through the activities in the input's order, so the position of
 * an average is also that of its activity.
 */
#include "logreview/report_chart.h"

namespace logreview {

std::vector<int> class_average_scores(const report_input& input) {
    const std::vector<activity_entry>& activities = *input.activities;
    std::vector<long> sums(activities.size(), 0);
    std::vector<long> counts(activities.size(), 0);
    for (const std::string& student : *input.students) {
        const int k = find_roster_index(student, *input.summary_roster);
        if (k < 0) continue;
        for (std::size_t j = 0; j < activities.size(); ++j) {
            // The student's column shows the last of its result entries.
            const formats::result_entry* shown = nullptr;
            for (const formats::result_entry& r : activities[j].results) {
                if (r.roster_index == k) shown = &r;
            }
            // The last entry alone decides: if it has no scored runs the student is left out of
            // this activity, even when an earlier entry had some.
            if (shown == nullptr || shown->scored_runs <= 0) continue;
            sums[j] += shown->average_score;
            ++counts[j];
        }
    }
    std::vector<int> averages(activities.size(), -1);
    for (std::size_t j = 0; j < activities.size(); ++j) {
        // Scores of 70 and 75 give 145 / 2 = 72. Activities without a count keep the -1, which
        // reaches the chart as the bar's value.
        if (counts[j] > 0) averages[j] = static_cast<int>(sums[j] / counts[j]);
    }
    return averages;
}

platform::pdf_bar_chart class_summary_chart(const report_input& input,
                                            std::vector<std::string> heading) {
    platform::pdf_bar_chart chart{.heading = std::move(heading),
                                  .caption = "CLASS AVERAGE SCORE (S) OF EACH ACTIVITY",
                                  .axis_label = "ACTIVITY",
                                  .bars = {}};
    const std::vector<int> averages = class_average_scores(input);
    for (std::size_t j = 0; j < averages.size(); ++j) {
        chart.bars.push_back({.label = number_text((*input.activities)[j].activity_number),
                              .value = averages[j]});
    }
    return chart;
}

}  // namespace logreview
