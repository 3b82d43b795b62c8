/*
 * Runs directory searches over real files and checks the names, their order, their details and the
 * codes returned. The fixture makes a new directory of files for each test, and find_all drives a
 * search from dos_find_first through dos_find_next to its end. Tests that need a search left open,
 * or two at once, hold their own find_data. Patterns without a directory part rely on the newest
 * temp_dir being the working directory.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/dos_files.h"
#include "platform/dos_find.h"
#include "platform/test_support.h"

namespace platform {
namespace {

using testing::make_dirs;
using testing::scoped_env;
using testing::temp_dir;
using testing::write_file;

// Gives the names in the order the search delivers them. The code of the first call goes out
// through first_code, which must not be null, so that a caller can check how an empty result was
// reported.
std::vector<std::string> find_all(const std::string& pattern, int attributes, int* first_code) {
    std::vector<std::string> names;
    find_data found{};
    int rc = dos_find_first(pattern, attributes, &found);
    *first_code = rc;
    while (rc == dos_ok) {
        names.push_back(found.name);
        rc = dos_find_next(&found);
    }
    // The loop leaves on the first code other than dos_ok, so a directory or drive error fails
    // here. Reaching the end also releases the search, hence no dos_find_close.
    EXPECT_EQ(rc, dos_no_more_files);
    return names;
}

class dos_find : public ::testing::Test {
protected:
    void SetUp() override {
        // Ten of these are valid 8.3 names. The other seven break the rule in different ways: base
        // or extension too long, two dots, a blank, an empty extension, an empty base.
        for (const char* name :
             {"JONES___.__@", "SMITH_JO.AB@", "smith_jo.ab#", "A.B", "AB.BC", "AX.BCD", "AXE.B",
              "PROG1.SUM", "prog2.sum", "PROG.SUMX", "NOEXT", "LONGNAME1.TXT", "file.text",
              "two.dots.x", "a b.txt", "TRAIL.", ".hidden"}) {
            write_file(dir / name, "data");
        }
        // Both match "*.*" but must stay out of the lists searched with attributes 0.
        make_dirs(dir / "TOV1");
        make_dirs(dir / "tov2.x");
    }
    temp_dir dir;
};

TEST_F(dos_find, MatchesDosWildcardsAgainst83Names) {
    struct {
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.??@", {"JONES___.__@", "SMITH_JO.AB@"}},
        {"*.SUM", {"PROG1.SUM", "prog2.sum"}},
        {"*.*",
         {"A.B", "AB.BC", "AX.BCD", "AXE.B", "JONES___.__@", "NOEXT", "PROG1.SUM", "prog2.sum",
          "smith_jo.ab#", "SMITH_JO.AB@"}},
        // "?" also matches where the name is shorter; "*" fills the rest of
        // its part, so what follows it in that part is ignored.
        {"A?.B*", {"A.B", "AB.BC", "AX.BCD"}},
        {"P*1.SUM", {"PROG1.SUM", "prog2.sum"}},
        {"prog?.s?m", {"PROG1.SUM", "prog2.sum"}},
        {"*.B", {"A.B", "AXE.B"}},
        // Without a "." only names without an extension match.
        {"*", {"NOEXT"}},
        {"NOEXT.", {"NOEXT"}},
        {"????????.???",
         {"A.B", "AB.BC", "AX.BCD", "AXE.B", "JONES___.__@", "NOEXT", "PROG1.SUM", "prog2.sum",
          "smith_jo.ab#", "SMITH_JO.AB@"}},
        {"LONGNAME.TXT", {}},
        {"*.TEX", {}},
    };
    for (const auto& c : cases) {
        int first = -1;
        EXPECT_EQ(find_all(c.pattern, 0, &first), c.names) << c.pattern;
        // With nothing found the first call itself must return dos_no_more_files.
        EXPECT_EQ(first, c.names.empty() ? dos_no_more_files : dos_ok) << c.pattern;
    }
}

TEST_F(dos_find, DirectoriesOnlyWhenAskedWithDotsFirst) {
    int first = -1;
    EXPECT_EQ(find_all("TOV*", 0, &first), std::vector<std::string>{});
    make_dirs(dir / "CLASSES/Jones");
    make_dirs(dir / "CLASSES/ADAMS");
    write_file(dir / "CLASSES/-NOTE", "");
    write_file(dir / "CLASSES/!A.TXT", "");
    // tov2.x is left out: a pattern without "." has a blank extension, which does not match the X.
    EXPECT_EQ(find_all("tov*", attr_directory, &first), std::vector<std::string>{"TOV1"});
    EXPECT_EQ(find_all("CLASSES\\*.*", attr_directory, &first),
              (std::vector<std::string>{".", "..", "!A.TXT", "-NOTE", "ADAMS", "Jones"}));

    find_data found{};
    // The search is left open after one entry, so it needs the explicit close below, which must
    // also clear the state.
    ASSERT_EQ(dos_find_first("CLASSES\\j*", attr_directory, &found), dos_ok);
    EXPECT_EQ(found.attributes, attr_directory);
    dos_find_close(&found);
    EXPECT_EQ(found.state, nullptr);

    // The root of a drive has no "." and "..".
    scoped_env t("TOV_DRIVE_T", dir / "CLASSES");
    // The same directory showed "." and ".." above; they vanish because it is now what T: is
    // mapped to.
    EXPECT_EQ(find_all("T:\\*.*", attr_directory, &first),
              (std::vector<std::string>{"!A.TXT", "-NOTE", "ADAMS", "Jones"}));
}

// Names compare as upper case: "." (0x2E) puts A.TXT before a1.txt, and "_" (0x5F) follows Z
// (0x5A). Compared in lower case, "_" would come before the letters.
TEST_F(dos_find, OrderIsByUpperCaseBytes) {
    temp_dir other;
    for (const char* name : {"~Y.TXT", "b.txt", "_X.TXT", "A.TXT", "a1.txt", "Z.TXT"}) {
        write_file(other / name, "");
    }
    int first = -1;
    EXPECT_EQ(find_all("*.TXT", 0, &first),
              (std::vector<std::string>{"A.TXT", "a1.txt", "b.txt", "Z.TXT", "_X.TXT", "~Y.TXT"}));
}

TEST_F(dos_find, ReportsEntryDetails) {
    // The read-only attribute is derived from the owner's write bit, which this mode clears.
    chmod((dir / "AXE.B").c_str(), 0444);
    find_data found{};
    ASSERT_EQ(dos_find_first("axe.b", 0, &found), dos_ok);
    EXPECT_STREQ(found.name, "AXE.B");
    EXPECT_EQ(found.attributes, attr_read_only);
    EXPECT_EQ(found.size, 4u);
    // A packed DOS date counts month and day from 1, so 0 would mean the field was not filled.
    EXPECT_NE(found.date, 0);
    EXPECT_EQ(dos_find_next(&found), dos_no_more_files);
    // A finished search stays finished.
    EXPECT_EQ(dos_find_next(&found), dos_no_more_files);
}

TEST_F(dos_find, ErrorsOfTheDirectoryPart) {
    find_data found{};
    // A missing directory and a plain file used as a directory give the same code; an unmapped
    // drive letter has its own.
    EXPECT_EQ(dos_find_first("NODIR\\*.*", 0, &found), dos_path_not_found);
    EXPECT_EQ(dos_find_first("NOEXT\\*.*", 0, &found), dos_path_not_found);
    EXPECT_EQ(dos_find_first("Q:*.*", 0, &found), dos_invalid_drive);
    temp_dir elsewhere;  // outside T:, whose current directory is then its root
    scoped_env t("TOV_DRIVE_T", dir.path());
    ASSERT_EQ(dos_find_first("T:*.??@", 0, &found), dos_ok);
    EXPECT_STREQ(found.name, "JONES___.__@");
    dos_find_close(&found);
}

TEST_F(dos_find, SearchesAreIndependent) {
    find_data outer{};
    find_data inner{};
    ASSERT_EQ(dos_find_first("*.SUM", 0, &outer), dos_ok);
    ASSERT_EQ(dos_find_first("*.??@", 0, &inner), dos_ok);
    // Files deleted during a search do not disturb it.
    ASSERT_EQ(dos_delete("PROG2.SUM"), dos_ok);
    // The list was taken by dos_find_first, so the deleted file is still delivered.
    EXPECT_EQ(dos_find_next(&outer), dos_ok);
    EXPECT_STREQ(outer.name, "prog2.sum");
    EXPECT_EQ(dos_find_next(&inner), dos_ok);
    EXPECT_STREQ(inner.name, "SMITH_JO.AB@");
    EXPECT_EQ(dos_find_next(&outer), dos_no_more_files);
    EXPECT_EQ(dos_find_next(&inner), dos_no_more_files);
}

}  // namespace
}  // namespace platform
