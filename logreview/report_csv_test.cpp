#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/summary_builder.h"
#include "logreview/report_csv.h"
#include "logreview/report_file_kind.h"
#include "logreview/report_fixture.h"

namespace {

using namespace formats;
using namespace logreview;

using logreview::testing::act;
using logreview::testing::entry;

std::string joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const std::string& r : rows) s += r + "\n";
    return s;
}

struct small_class {
    // A name with a comma and one with a code page 437 letter (0x81 is u
    // with diaeresis); the teacher as the report lists the teacher.
    std::vector<std::string> students = {entry("Doe, Ann", "ANN"), entry("M\x81ller \"Max\"", "MAX"),
                                         entry("Smith, Teacher", "SMITH")};
    std::vector<roster_id> roster = {roster_id_of("ANN"), roster_id_of("MAX")};
    std::vector<activity_entry> activities = {
        act(1, "A", {result_of(0, true, 2, 80, 3, 65), result_of(1, false, 1, 40, 0, 5)}),
        act(0xFF61, "A", {result_of(0, false, 1, 50, 1, 5)})};
    std::vector<std::string> rows(char kind, const char* marks = "X/-") {
        return report_csv_rows({kind, &students, &roster, &activities, marks});
    }
};

TEST(ReportCsv, MasteredGridWhole) {
    small_class c;
    EXPECT_EQ(joined(c.rows('M')),
              "Student,User ID,1,a\n"
              "\"Doe, Ann\",ANN,X,/\n"
              "\"M\xC3\xBCller \"\"Max\"\"\",MAX,/,-\n"
              "\"Smith, Teacher\",SMITH,-,-\n");
    // A blank grid mark is an empty cell.
    EXPECT_EQ(c.rows('M', "X/ ")[3], "\"Smith, Teacher\",SMITH,,");
}

TEST(ReportCsv, SummaryValuesWhole) {
    small_class c;
    EXPECT_EQ(joined(c.rows('S')),
              "Student,User ID,Value,1,a,Average\n"
              "\"Doe, Ann\",ANN,A,2,1,1\n"
              "\"Doe, Ann\",ANN,S,80,50,70\n"
              "\"Doe, Ann\",ANN,T,1:05,0:05,0:35\n"
              "\"Doe, Ann\",ANN,H,3,1,2\n"
              "\"M\xC3\xBCller \"\"Max\"\"\",MAX,A,1,,1\n"
              "\"M\xC3\xBCller \"\"Max\"\"\",MAX,S,40,,40\n"
              "\"M\xC3\xBCller \"\"Max\"\"\",MAX,T,0:05,,0:05\n"
              "\"M\xC3\xBCller \"\"Max\"\"\",MAX,H,0,,0\n"
              "\"Smith, Teacher\",SMITH,A,,,\n"
              "\"Smith, Teacher\",SMITH,S,,,\n"
              "\"Smith, Teacher\",SMITH,T,,,\n"
              "\"Smith, Teacher\",SMITH,H,,,\n");
}

TEST(ReportCsv, SummaryCellsAreNumbersDurationsOrText) {
    small_class c;
    c.activities.push_back(act(2, "B", {result_of(0, false, 1, 50, 0, 700)}));
    platform::report_document d;
    std::vector<std::size_t> row_lines;
    fill_report_table({'S', &c.students, &c.roster, &c.activities, "X/-"}, &d, &row_lines);
    using platform::cell_kind;
    const auto& a = d.rows[0];
    const auto& t = d.rows[2];
    EXPECT_EQ(a[3].kind, cell_kind::integer);
    EXPECT_EQ(a[3].number, 2);
    EXPECT_EQ(t[3].kind, cell_kind::minutes);
    EXPECT_EQ(t[3].number, 65);
    EXPECT_EQ(t[3].text, "1:05");
    // Ten hours or more print as "9.59": a text, not a time.
    EXPECT_EQ(t[5].kind, cell_kind::text);
    EXPECT_EQ(t[5].text, "9.59");
    EXPECT_EQ(d.rows[8][3].kind, cell_kind::empty);
    // Four lines and an empty one per student in the printed report.
    EXPECT_EQ(row_lines, (std::vector<std::size_t>{0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13}));
}

TEST(ReportFileKind, TheExtensionTypedChoosesTheFormat) {
    using enum report_file_kind;
    const report_offers all{.csv = true, .table = true, .data = true}, none{}, data_only{.data = true};
    const struct {
        const char* name;
        report_offers offers;
        report_file_kind kind;
    } cases[] = {
        {"H:GRID.CSV", all, csv},          {"h:\\out\\grid.csv", all, csv}, {"A.CsV", all, csv},
        {"H:GRID.CSV", none, pages},       {"H:GRID.TXT", all, pages},       {"CSV", all, pages},
        {"H:GRID.CSV.TXT", all, pages},    {".CS", all, pages},              {"H:KIDS.PDF", none, pdf},
        {"h:\\a\\kids.pdf", all, pdf},   {"K.pDf", none, pdf},             {"PDF", none, pages},
        {"H:KIDS.PDF.TXT", none, pages},   {"H:KIDS.PD", none, pages},       {"H:GRID.XLSX", all, xlsx},
        {"g.xLsX", all, xlsx},             {"H:KIDS.XLSX", data_only, pages}, {"H:GRID.XLS", all, pages},
        {"H:GRID.JSON", all, json},        {"k.Json", data_only, json},      {"H:GRID.JSON", none, pages},
        {"H:GRID.HTML", all, html},        {"k.htm", data_only, html},       {"H:GRID.HTM", none, pages},
        {"H:GRID.HTMLX", all, pages},      {"HTML", all, pages},
    };
    for (const auto& c : cases) EXPECT_EQ(report_file_kind_of(c.name, c.offers), c.kind) << c.name;
}

}  // namespace
