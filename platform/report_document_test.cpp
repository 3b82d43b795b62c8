/*
 * Checks how one report document comes out as JSON, as a web page, as an index page and as a
 * spreadsheet's sheet name. The JSON and page tests share the grid built by small_grid, whose
 * texts hold quotes, angle brackets and an umlaut, and whose cells cover text, minutes, an integer
 * and a blank. JSON is parsed back before it is compared, while the pages are searched for exact
 * fragments.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/report_document.h"

namespace platform {
namespace {

TEST(ReportDocument, SheetNamesFollowTheSpreadsheetRules) {
    // The lesson's name and the sheet's.
    const std::pair<std::string, std::string> cases[] = {
        {"Halves", "Halves"},
        {"", "Roster"},
        {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
        {"A lesson name of more than 31 characters", "A lesson name of more than 31 c"},
        // 31 characters, not bytes: each u with diaeresis is two bytes.
        {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC 4567890123456789012345678901",
         "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC 456789012345678901234567"},
        {"'quoted'", "_quoted_"},
    };
    // The two long names come out at 31 characters: the umlaut case goes in with 35 (6 umlauts, a
    // space, 28 digits) and keeps the last 24 places for digits.
    for (const auto& [lesson, sheet] : cases) EXPECT_EQ(xlsx_sheet_name(lesson), sheet) << lesson;
}

// The value -1 marks an activity without an average: null in the JSON, a label without a bar in
// the page.
const pdf_bar_chart averages{.heading = {}, .caption = "AVERAGE <S>", .axis_label = "ACTIVITY",
                              .bars = {{"1", 70}, {"a", -1}}};

report_document small_grid() {
    report_document d{.kind = "summary", .title = "Class Summary Report"};
    d.facts = {{"class", "A & <B>"}, {"run_date", "May 1, 1988"}};
    d.columns = {"Student", "User ID", "Value", "1", "Average"};
    d.rows = {{{cell_kind::text, "M\xC3\xBCller, \"Max\""}, {cell_kind::text, "MAX"}, {cell_kind::text, "T"},
               {cell_kind::minutes, "1:15", 75}, {cell_kind::text, "9.59"}},
              {{cell_kind::text, "Roe"}, {cell_kind::text, "ROE"}, {cell_kind::text, "S"},
               {cell_kind::integer, "80", 80}, {}}};
    // The document holds only a pointer to the chart, so the chart has to outlive every returned
    // document; a local one would dangle after the return.
    d.chart = &averages;
    return d;
}

TEST(ReportDocument, JsonKeepsNumbersAsNumbersAndBlanksAsNull) {
    const auto json = nlohmann::json::parse(report_json(small_grid()));
    EXPECT_EQ(json["report"], "summary");
    EXPECT_EQ(json["class"], "A & <B>");
    // A minutes cell goes out as its text "1:15", not as its number 75.
    EXPECT_EQ(json["rows"][0], nlohmann::json::parse(R"(["M\u00fcller, \"Max\"", "MAX", "T", "1:15", "9.59"])"));
    EXPECT_EQ(json["rows"][1], nlohmann::json::parse(R"(["Roe", "ROE", "S", 80, null])"));
    EXPECT_EQ(json["class_averages"],
              nlohmann::json::parse(R"([{"activity": "1", "average": 70}, {"activity": "a", "average": null}])"));
    // Only a document of the kind "parent" gets a list of runs.
    EXPECT_FALSE(json.contains("runs"));
}

TEST(ReportDocument, HtmlEscapesEveryTextAndBreaksPagesWhereThePrintDoes) {
    report_document d = small_grid();
    // Row 1 is on another page than row 0, so it gets the page class. The note's page 1 equals the
    // last row's page, so its list item stays plain.
    d.row_pages = {0, 1};
    d.notes = {"1 : <Task>"};
    d.note_pages = {1};
    const std::string html = report_html(d);
    EXPECT_NE(html.find("<dd>A &amp; &lt;B&gt;</dd>"), std::string::npos);
    EXPECT_NE(html.find("<td>M\xC3\xBCller, &quot;Max&quot;</td>"), std::string::npos);
    EXPECT_EQ(html.find("<B>"), std::string::npos);
    // The second row starts the second printed page; the legend stays on it.
    EXPECT_NE(html.find("<tr class=\"page\"><td>Roe</td>"), std::string::npos);
    EXPECT_NE(html.find("<li>1 : &lt;Task&gt;</li>"), std::string::npos);
    // The chart: a bar for the activity with an average, a label for each.
    EXPECT_NE(html.find("<svg"), std::string::npos);
    // Looks for a second bar behind the first. The title searched for next sits inside the bar, so
    // it also proves that there is one.
    EXPECT_EQ(html.find("<rect", html.find("<rect") + 1), std::string::npos);
    EXPECT_NE(html.find("<title>1: 70</title>"), std::string::npos);
    EXPECT_NE(html.find("<figcaption>AVERAGE &lt;S&gt;</figcaption>"), std::string::npos);
}

// A file name can neither end a link nor add a tag: the link is
// percent-encoded, every text escaped.
TEST(ReportDocument, IndexLinksEveryFileByAPathThatLeadsToIt) {
    const std::string html = report_index_html(
        "Class <5> & co", {{.section = "parents", .name = "Jo \"Ann\"", .files = {"parents/JO.txt", "parents/JO.html"}},
                          {.section = "mastered/A B", .name = "x", .files = {"mastered/A B/1-1~2.html", "mastered/#?%.txt"}}});
    EXPECT_NE(html.find("<title>Class &lt;5&gt; &amp; co</title>"), std::string::npos);
    EXPECT_NE(html.find("<li>Jo &quot;Ann&quot; <a href=\"parents/JO.txt\">txt</a> <a href=\"parents/JO.html\">html</a></li>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("href=\"mastered/A%20B/1-1~2.html\""), std::string::npos);
    // Left as they are, "#" and "?" would end the path and "%" would start an escape, so each
    // becomes its hex code: 23, 3F and 25.
    EXPECT_NE(html.find("href=\"mastered/%23%3F%25.txt\""), std::string::npos);
    EXPECT_NE(html.find("<h2>mastered/A B</h2>"), std::string::npos);
}

}  // namespace
}  // namespace platform
