/*
 * Checks the CSV rows of both report kinds against whole expected texts, and the choice of a file
 * format from a typed name. The CSV tests share a fixture of two students with results and a
 * teacher without any, from which the rows are built anew on each call. The file name test goes
 * through a table of names with the kind expected for each.
 */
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

// Ends each row with a line feed, so that one comparison covers the number, order and content of
// the rows.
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
    // SMITH is missing here, so the teacher has no roster index and gets no values. Results refer
    // to this list: 0 is ANN, 1 is MAX.
    std::vector<roster_id> roster = {roster_id_of("ANN"), roster_id_of("MAX")};
    std::vector<activity_entry> activities = {
        act(1, "A", {result_of(0, true, 2, 80, 3, 65), result_of(1, false, 1, 40, 0, 5)}),
        act(0xFF61, "A", {result_of(0, false, 1, 50, 1, 5)})};
    // The marks stand for mastered, scored and neither, in that order; 'S' does not use them.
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
    // Ann's averages: 3 runs over 2 scored activities give 1; the score is weighted by runs, (2 *
    // 80 + 1 * 50) / 3 = 70; 70 minutes / 2 = 0:35; H is 4 / 2 = 2.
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

TEST(ReportFileKind, TheExtensionTypedChoosesTheFormat) {
    using enum report_file_kind;
    // Only the end of the name counts, dot included: "CSV" has no dot and ".CS" is shorter than
    // the extension, so both give pages.
    const struct {
        const char* name;
        bool has_csv;
        report_file_kind kind;
    } cases[] = {
        {"H:GRID.CSV", true, csv},        {"h:\\out\\grid.csv", true, csv}, {"A.CsV", true, csv},
        {"H:GRID.CSV", false, pages},     {"H:GRID.TXT", true, pages},     {"CSV", true, pages},
        {"H:GRID.CSV.TXT", true, pages},  {".CS", true, pages},            {"H:KIDS.PDF", false, pdf},
        {"h:\\a\\kids.pdf", true, pdf}, {"K.pDf", false, pdf},          {"PDF", false, pages},
        {"H:KIDS.PDF.TXT", false, pages}, {"H:KIDS.PD", false, pages},
    };
    for (const auto& c : cases) EXPECT_EQ(report_file_kind_of(c.name, c.has_csv), c.kind) << c.name;
}

}  // namespace
