// The names the file services refuse, as DOS refused them, and the code.
#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/test_support.h"

namespace platform {
namespace {

using testing::temp_dir;

// The last rows mark the edges of the device rule: COM0 is outside the digits 1 to 9, CONS is not
// equal to CON, and LPT10 has five characters where a numbered device has four.
TEST(DosNameRefusal, NamesDosRefusesAndTheCodeItGives) {
    const struct {
        std::string name;
        int code;
    } cases[] = {
        {"MATH.SUM", dos_ok},
        {"math", dos_ok},
        {"A-LONG-NAME-FOR-A-REPORT.TXT", dos_ok},  // DOS cut it; Linux keeps it
        {"\x82T\x82.TXT", dos_ok},                  // code page 437 letters
        {"", dos_path_not_found},
        {"*", dos_path_not_found},
        {"A?.SUM", dos_path_not_found},
        {std::string("A\nB"), dos_path_not_found},
        {std::string("\x01", 1), dos_path_not_found},
        {"A+B", dos_path_not_found},
        {"A|B", dos_path_not_found},
        {"A\"B", dos_path_not_found},
        {"[X]", dos_path_not_found},
        {".", dos_access_denied},
        {"..", dos_access_denied},
        {"CON", dos_access_denied},
        {"con.sum", dos_access_denied},
        {"Nul", dos_access_denied},
        {"PRN.TXT", dos_access_denied},
        {"AUX", dos_access_denied},
        {"COM1", dos_access_denied},
        {"lpt9.x", dos_access_denied},
        {"COM0", dos_ok},
        {"CONS", dos_ok},
        {"LPT10", dos_ok},
    };
    for (const auto& c : cases) EXPECT_EQ(dos_name_error(c.name), c.code) << c.name;
}

// Checks that the services themselves apply the name test, both to a bare name and to the last
// component of a native path, and to the new name of a rename.
TEST(DosNameRefusal, FileServicesRefuseThemAndCreateNothing) {
    temp_dir dir;
    int h = -1;
    EXPECT_EQ(dos_create("CON.SUM", 0, false, &h), dos_access_denied);
    EXPECT_EQ(dos_create("*.SUM", 0, false, &h), dos_path_not_found);
    EXPECT_EQ(dos_create(dir.path() + "/A;B", 0, false, &h), dos_path_not_found);
    testing::write_file(dir / "GOOD.TXT", "x");
    EXPECT_EQ(dos_rename("GOOD.TXT", "NUL"), dos_access_denied);
    // Refused as DOS would, even where Linux holds such a file already.
    testing::write_file(dir / "A+B", "x");
    EXPECT_EQ(dos_open("A+B", dos_read_only, false, &h), dos_path_not_found);
    // The refused rename must leave the source under its old name with its content.
    EXPECT_EQ(testing::read_text(dir / "GOOD.TXT"), "x");
    // "." is refused as a file name but accepted as a directory on the way. The nine-character
    // base passes too, since the refusal test has no length limit.
    ASSERT_EQ(dos_create("\\.\\LONG-NAME.TXT", 0, false, &h), dos_ok);
    dos_close(h);
}

// The cut is after the last separator or colon, so a path ending in "/" gives an empty name, which
// dos_name_error answers with dos_path_not_found.
TEST(DosNameRefusal, LastComponentOfAPath) {
    EXPECT_EQ(last_component("T:\\CLASS\\ADAMS___.__@"), "ADAMS___.__@");
    EXPECT_EQ(last_component("/srv/x/"), "");
    EXPECT_EQ(last_component("H:OUT.TXT"), "OUT.TXT");
    EXPECT_EQ(last_component("NAME"), "NAME");
}

}  // namespace
}  // namespace platform
