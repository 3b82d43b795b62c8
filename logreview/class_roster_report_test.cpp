// The class roster report as the teacher meets it: from the main menu, the
// sorted roster on screen, F3 to print or save it, Esc back to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/roster.h"
#include "logreview/class_tree_test.h"
#include "tests/support/report_check.h"

namespace {

using logreview_test::ClassTreeRun;

// The trailing blank lets a test's own keys be appended directly. These three keys are numbers 0
// to 2, so frame 3 is the first one that shows the roster or its notice.
const char to_roster[] = "Down Down F10 ";  // the menu's third item

// Gives the tests a class tree with a roster of their choice, runs the program on it from the main
// menu with scripted keys, and reads back what it saved or printed.
class ClassRoster : public ClassTreeRun {
protected:
    // The records are written in the order given, so a test can hand them over unsorted and see
    // the program sort them.
    void roster(const std::vector<formats::roster_record>& records) {
        std::vector<std::uint8_t> bytes;
        for (const auto& r : records) {
            formats::encode_roster_record(r, &bytes);
        }
        write("CLASSES/SMITH/SCI/SCI.USE", std::string(bytes.begin(), bytes.end()));
    }
    tovtest::run_result run_roster(const std::string& keys) {
        // Directory H stands in for drive H: and the file lpt1 for the printer. Creating a
        // directory that exists is no error, so one test can run the program several times and
        // keep the earlier files.
        std::filesystem::create_directories(root / "H");
        return run({{"C", "SCI"}, {"D", "SMITH"}, {"ID", "root"},
                    {"TOV_DRIVE_H", (root / "H").string()},
                    {"TOV_LPT1", (root / "lpt1").string()}},
                   std::string(to_roster) + keys);
    }
    std::string file(const std::string& name) {
        // Binary mode keeps CR LF pairs and control bytes as written. A file that cannot be opened
        // reads as an empty string, so a missing output shows up in the comparison.
        std::ifstream in(root / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// A roster line: the name at column 12, the bracketed id at column 52.
std::string line(const std::string& name, const std::string& id) {
    std::string s(12, ' ');
    s += name;
    s.resize(52, ' ');
    // The opening bracket and the id are padded to 11 characters before the closing one: "ADAMS"
    // gives "(ADAMS" and five blanks, then ")", so the brackets line up for ids of up to 10
    // characters.
    std::string bracketed = "(" + id;
    bracketed.resize(11, ' ');
    return s + bracketed + ")";
}

TEST_F(ClassRoster, SortedByNameThenIdOnItsScreen) {
    // The records are out of order on purpose: three names differ only in case, with ids that must
    // decide between them, and "Baker,_Bo" holds an underscore that must show as a blank.
    roster({{"smith, jo", "SMITHB", ""},
            {"Adams, Amy", "ADAMS", ""},
            {"Smith, Jo", "SMITHA", ""},
            {"SMITH, JO", "SMITHC", ""},
            {"Baker,_Bo", "BAKER", ""}});
    auto r = run_roster("Esc Esc");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // One frame before the first key and one after each of the five keys make six.
    ASSERT_EQ(r.frames.size(), 6u);
    const tovtest::frame& shown = r.frames[3];
    // Screen columns count from 1, so a text at column 29 has 28 blanks before it. The
    // 15-character class title at (78 - 15) / 2 = 31 has 30, and the 17-character date at column
    // 30 has 29.
    EXPECT_EQ(tovtest::row(shown, 1), std::string(28, ' ') + "CLASS ROSTER REPORT");
    EXPECT_EQ(tovtest::row(shown, 3), std::string(30, ' ') + "Grade 5 Science");
    EXPECT_EQ(tovtest::row(shown, 4), std::string(29, ' ') + "December 22, 2026");
    EXPECT_NE(tovtest::row(shown, 6).find("             STUDENT NAME                          STUDENT ID"),
              std::string::npos);
    EXPECT_NE(tovtest::screen(shown).find("[F1]=Help  [F3]=Print/Save  [Esc]=Exit"), std::string::npos);
    // The lines in order, names that differ only in case by their ids; "_" as a blank.
    const std::vector<std::string> order = {line("Adams, Amy", "ADAMS"), line("Baker, Bo", "BAKER"),
                                            line("Smith, Jo", "SMITHA"), line("smith, jo", "SMITHB"),
                                            line("SMITH, JO", "SMITHC")};
    std::string screen = tovtest::screen(shown);
    std::size_t at = 0;
    for (const std::string& l : order) {
        // The search starts where the previous line was found, so a line that stands too early on
        // the screen is missed and the order is proved. The first two of the leading blanks are
        // left out of the comparison.
        std::size_t found = screen.find(l.substr(2), at);
        ASSERT_NE(found, std::string::npos) << l << "\n" << screen;
        at = found;
    }
    // Esc: back to the menu, then out through the closing notice.
    EXPECT_NE(tovtest::screen(r.frames[4]).find("Review Class Roster Report"), std::string::npos);
    EXPECT_NE(tovtest::screen(r.frames[5]).find("Please wait..."), std::string::npos);
}

TEST_F(ClassRoster, LongClassTitleStartsAtColumnTwenty) {
    // 38 characters give column (78 - 38) / 2 = 20, hence 19 blanks on the screen.
    write("CLASSES/SMITH/SCI/SCI.ITM", "\x01\x02" + std::string(38, 'T') + "^");
    roster({{"Adams, Amy", "ADAMS", ""}});
    auto r = run_roster("Esc Esc");
    EXPECT_EQ(tovtest::row(r.frames.at(3), 3), std::string(19, ' ') + std::string(38, 'T'));
}

TEST_F(ClassRoster, NoStudentsIsANoticeNotAnError) {
    // The order of the passes matters: the first runs before this test writes a roster, and the
    // file written in the second would stay for later runs.
    for (bool empty_file : {false, true}) {
        if (empty_file) write("CLASSES/SMITH/SCI/SCI.USE", "");
        auto r = run_roster("Esc Esc");
        EXPECT_EQ(r.exit_code, 0);
        ASSERT_EQ(r.frames.size(), 6u) << empty_file;
        std::string notice = tovtest::screen(r.frames[3]);
        EXPECT_NE(notice.find("There are no"), std::string::npos) << notice;
        EXPECT_NE(notice.find("[Esc]=Continue."), std::string::npos) << notice;
        EXPECT_NE(tovtest::screen(r.frames[4]).find("Class Reporting Options"), std::string::npos);
    }
}

// "Pupil, No 07" with the user id "P07", for rosters of many students.
formats::roster_record pupil(int i) {
    char name[32], id[16];
    // Two digits keep the text order equal to the number order, "No 09" before "No 10", so records
    // made in a counting loop are already in the order the report must have.
    std::snprintf(name, sizeof name, "Pupil, No %02d", i);
    std::snprintf(id, sizeof id, "P%02d", i);
    return {name, id, ""};
}

TEST_F(ClassRoster, SavedRosterHasNineHeaderLinesAndFiftyFiveLinesAPage) {
    std::vector<formats::roster_record> records;
    for (int i = 0; i < 50; ++i) records.push_back(pupil(i));
    roster(records);
    // F3 opens the choice form, Right moves from Print to Save, F10 takes it, and the second F10
    // accepts the typed file name.
    auto r = run_roster("F3 Right F10 =H:\\ROSTER.TXT F10 Esc Esc Esc Esc Esc");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    auto header = [](int page) {
        std::string first = std::string(28, ' ') + "CLASS ROSTER REPORT";
        // The title line is padded to 70 characters, so the page number starts at column 71. The
        // other blanks are those of the report's own header, one more than on the screen for the
        // date and the class title.
        first.resize(70, ' ');
        return first + "Page " + std::to_string(page) + "\r\n" + std::string(30, ' ') +
               "December 22, 2026\r\n" + std::string(37, ' ') + "\r\n" + std::string(31, ' ') +
               "Grade 5 Science\r\n  \r\n  \r\n" +
               "                STUDENT NAME                         STUDENT ID\r\n" +
               "      _________________________________              __________\r\n  \r\n";
    };
    std::string expected = header(1);
    for (int i = 0; i < 50; ++i) {
        // Students 0 to 46 fill the first page; student 47 opens the second, which follows
        // directly with its own header.
        if (i == 47) expected += header(2);
        const formats::roster_record p = pupil(i);
        expected += line(p.name, p.user_id) + "\r\n";
    }
    // The saved file ends with one empty line after the last student.
    EXPECT_EQ(file("H/ROSTER.TXT"), expected + "\r\n");
    // After the output the roster screen is back; Esc then goes to the menu.
    // Keys 3 to 21: F3, Right, F10, the 13 characters, F10, Esc, Esc.
    const std::size_t after_output = 22;
    // Frame 22 is the screen after keys 0 to 21: the three that reach the roster and the 19
    // counted above. The check covers both frames read below.
    ASSERT_GT(r.frames.size(), after_output + 1);
    EXPECT_NE(tovtest::screen(r.frames[after_output]).find("CLASS ROSTER REPORT"), std::string::npos)
        << tovtest::screen(r.frames[after_output]);
    EXPECT_NE(tovtest::screen(r.frames[after_output + 1]).find("Class Reporting Options"), std::string::npos);
}

TEST_F(ClassRoster, PrintedRosterThenEscReturnsToTheMenu) {
    roster({{"Adams, Amy", "ADAMS", ""}});
    // F10 takes the choice the form opens with, Print. The first Esc then brings back the roster
    // in frame 6, the second the menu in frame 7, and the third leaves the program.
    auto r = run_roster("F3 F10 Esc Esc Esc");
    EXPECT_EQ(r.exit_code, 0);
    std::string printed = file("lpt1");
    EXPECT_EQ(printed.substr(printed.size() - 2), "\x12\x0C");
    EXPECT_NE(printed.find(line("Adams, Amy", "ADAMS") + "\r\n"), std::string::npos);
    EXPECT_NE(tovtest::screen(r.frames.at(6)).find("CLASS ROSTER REPORT"), std::string::npos);
    EXPECT_NE(tovtest::screen(r.frames.at(7)).find("Class Reporting Options"), std::string::npos);
}

// Fifty students over two printed pages, one name with a comma, quotes,
// "&", "<" and a code page 437 letter (0x81, u with diaeresis).
TEST_F(ClassRoster, SavedAsCsvXlsxJsonAndHtmlItHoldsTheRosterAndItsPages) {
    // "M" sorts before "P", so this student must come first in the output; with pupils 1 to 49 the
    // class has 50.
    std::vector<formats::roster_record> records = {{"M\x81ller, \"Max\" & <Co>", "MAX", ""}};
    for (int i = 1; i < 50; ++i) records.push_back(pupil(i));
    roster(records);
    // The keys are the same for all five names, so the extension alone decides the format.
    for (const char* name : {"R.CSV", "R.XLSX", "R.JSON", "R.HTML", "R.TXT"}) {
        const auto r = run_roster(std::string("F3 Right F10 =H:\\") + name + " F10 Esc Esc Esc Esc Esc");
        ASSERT_EQ(r.exit_code, 0) << name << r.err;
    }
    const std::string csv = file("H/R.CSV");
    // The comparison stops before the third row. It expects the letter as UTF-8, the quotes
    // doubled inside a quoted field, and the id without its brackets or padding.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n\"Pupil, No 02")),
              "Student,User ID\r\n\"M\xC3\xBCller, \"\"Max\"\" & <Co>\",MAX\r\n\"Pupil, No 01\",P01");
    // One heading row and 50 students make 51 line ends, so no page header has slipped into the
    // data.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 51);
    const std::string h = (root / "H").string();
    // The CSV file serves as the reference that the workbook, and then the JSON file, must match.
    std::string out = tovtest::report_check("table roster " + h + "/R.CSV " + h + "/R.XLSX");
    EXPECT_TRUE(tovtest::report_check_passed(out)) << out;
    EXPECT_NE(out.find("sheet=Roster\ntitle=CLASS ROSTER REPORT\nsubject=class: Grade 5 Science\n"), std::string::npos)
        << out;
    out = tovtest::report_check("table roster " + h + "/R.CSV " + h + "/R.JSON");
    EXPECT_TRUE(tovtest::report_check_passed(out)) << out;
    EXPECT_EQ(tovtest::report_check("html " + h + "/R.HTML"), "rows=50\nok\n");
    // The browser check comes last because this return and the skip below end the test early,
    // after the other formats have been checked.
    if (!tovtest::browser_tests_in_this_build()) {
        std::printf("The browser does not open the saved page in the sanitizer build.\n");
        return;
    }
    out = tovtest::report_check("browser " + h + "/R.HTML");
    if (out.rfind("skip:", 0) == 0) GTEST_SKIP() << out;
    // The printed roster has two pages (47 students on the first).
    const std::string text = file("H/R.TXT");
    // The text file confirms two pages, the number the browser must also reach.
    ASSERT_NE(text.find("Page 2\r\n"), std::string::npos);
    ASSERT_EQ(text.find("Page 3\r\n"), std::string::npos);
    EXPECT_EQ(out, "rows=50\nblank=0\npages=2\nok\n");
}

}  // namespace
