// The text steps of a description change: entry lines, title lines, the
// item file, the class list's description and the backup names.
#include "classdesc/menu_text.h"

#include <gtest/gtest.h>

#include "classdesc/file_rewrite.h"

namespace classdesc {
namespace {

const std::string rest = entry_line_rest("New Name", "SMITH___.__", "TOVSCI", false);

// The second line matches although its case differs, and the search stops there, so the third
// stays even though it is spelled exactly like the old description.
TEST(entry_lines, OnlyTheFirstMatchingLineIsReplacedAndKeepsItsKey) {
    const std::string menu =
        "\xB1:Typing^T:\\TYPE\r\n"
        "\xB2:old name^CD T:\\CLASSES\\SMITH___.__\\TOVSCI^COPY T:S.MNU %V%G.BAT >NUL^%V%G\r\n"
        "\xB3:Old Name^CD T:\\CLASSES\\SMITH___.__\\TOVSCI^COPY T:S.MNU %V%G.BAT >NUL^%V%G\r\n";
    EXPECT_EQ(
        rewrite_entry_lines(menu, "Old Name", rest),
        "\xB1:Typing^T:\\TYPE\r\n"
        "\xB2:New Name^CD T:\\CLASSES\\SMITH___.__\\TOVSCI^COPY T:S.MNU %V%G.BAT >NUL^%V%G\r\n"
        "\xB3:Old Name^CD T:\\CLASSES\\SMITH___.__\\TOVSCI^COPY T:S.MNU %V%G.BAT >NUL^%V%G\r\n");
}

// CR, LF and the pair each end a line, and C gains the line end it lacked. The whole menu text
// must match, so "Old Name Too" is not taken for "Old Name".
TEST(entry_lines, EmptyLinesAreDroppedAndEveryLineEndsWithCrLf) {
    struct {
        const char* name;
        std::string menu;
        std::string expected;
    } cases[] = {
        {"no match", "A\n\n\r\nB\rC", "A\r\nB\r\nC\r\n"},
        {"match after empty lines", "\r\n\r\nX:Old Name^rest\n\nY", "X" + rest + "\r\nY\r\n"},
        {"menu text longer than the description", "X:Old Name Too^r\r\n", "X:Old Name Too^r\r\n"},
        {"line of the key only", "X\r\n", "X\r\n"},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rewrite_entry_lines(c.menu, "Old Name", rest), c.expected) << c.name;
    }
}

// The key and colon are skipped before counting, so the 45 letters after them are cut to 38.
TEST(entry_lines, MenuTextIsAtMost38CharactersUpToTheCaret) {
    EXPECT_EQ(entry_menu_text("X:abc^def"), "abc");
    EXPECT_EQ(entry_menu_text("X:" + std::string(45, 'a')), std::string(38, 'a'));
    EXPECT_EQ(entry_menu_text("X:"), "");
    EXPECT_EQ(entry_line_rest("D", "T", "C", true),
              ":D^CD T:\\CLASSES\\T\\C^COPY T:T.MNU %V%G.BAT >NUL^%V%G");
}

// rewrite_entry_line passes this answer to entry_line_rest, where true selects T.MNU instead of
// S.MNU. The case of the extension does not matter.
TEST(entry_lines, TheTeachersTargetIsTheBatchFile) {
    EXPECT_TRUE(is_batch_target("H:\\SMITHg.bat"));
    EXPECT_TRUE(is_batch_target("H:\\MENUS\\SMITH_JO.__g.BAT"));
    EXPECT_FALSE(is_batch_target("\\STUDENTS\\MENUS\\DOEA____.__#"));
}

const std::string marker = "TITLE:\xBA";

// regenerate leaves a roster path that fails this check unchanged and shows a warning.
TEST(entry_lines, AUsersMenuFileIsANameWhoseExtensionEndsInHash) {
    const struct {
        const char* path;
        bool menu;
    } cases[] = {
        {"\\STUDENTS\\MENUS\\DOEA____.__#", true},
        {"SYS:\\TEACHERS\\MENUS\\SMITH___.__#", true},
        {"\\ADMIN\\CLASSIDS.TOV", false},
        {"\\STUDENTS\\MENUS\\DOEA____#", false},  // no extension
        {"\\STUDENTS\\MENUS.__#\\DOEA", false},   // the directory's, not the name's
        {"\\STUDENTS\\MENUS\\DOEA____.", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_user_menu_name(c.path), c.menu) << c.path;
}

// The match ignores case, and the entry line below keeps its "Science" because only the title is
// rewritten.
TEST(title_line, NewDescriptionIsCentredAndTheLengthKept) {
    // A box of 20 with "Science" (7) at (20 - 7 + 1) / 2 = 7.
    const std::string line = marker + "       Science      \xBA\r\n";
    const std::string menu = "SET T=X\r\nTITLE:\xC9===\r\n" + line + "\xB1:Science^x\r\n";
    const std::string out = rewrite_title(menu, "science", "Physics 2");
    ASSERT_EQ(out.size(), menu.size());
    // title_line_length 29: (29 - 7) / 2 - 9 / 2 - 1 = 6 after the marker.
    EXPECT_EQ(out, "SET T=X\r\nTITLE:\xC9===\r\n" + marker +
                       "      Physics 2     \xBA\r\n\xB1:Science^x\r\n");
}

// The content has 17 bytes: 7 of marker, 7 of box, the closing byte and the line end. Of the 23
// new characters the first is dropped, 17 are written and the last 5 fall off the end, so even the
// marker and line end are overwritten.
TEST(title_line, LongerDescriptionOverwritesItsNeighboursWithinTheFile) {
    const std::string menu = marker + "  Art  \xBA\r\n";
    const std::string out = rewrite_title(menu, "Art", "A very long description");
    EXPECT_EQ(out.size(), menu.size());
    // (16 - 7) / 2 - 23 / 2 - 1 = -8 after the marker: one place before the
    // file's start, which is left out.
    EXPECT_EQ(out, std::string("A very long description").substr(1, menu.size()));
    // 1 + 7 + 3 = 11 bytes without a line end; writing ten characters over three must not make
    // them grow.
    const std::string tail = rewrite_title("x" + marker + "Art", "Art", "0123456789");
    EXPECT_EQ(tail.size(), 11u);
}

// The last case has the old description only before the marker, and text there is not searched.
TEST(title_line, WithoutMarkerOrOldDescriptionTheContentStays) {
    for (const std::string& menu :
         {std::string("TITLE: Science\r\n"), marker + "Art\r\n", "Science " + marker + "Art\r\n"}) {
        EXPECT_EQ(rewrite_title(menu, "Science", "Physics"), menu);
    }
}

// The second carried byte is itself a "^", so the search for the description's end must start
// after the first two bytes.
TEST(item_file, ThreeLettersToEightMakeItFiveBytesLonger) {
    const std::string item = std::string("\x01\x5E", 2) + "Art^rest^more\r\n";
    const std::string out = item_file_with(item, "Painting");
    EXPECT_EQ(out, std::string("\x01\x5E", 2) + "Painting^rest^more\r\n");
    EXPECT_EQ(out.size(), item.size() + 5);
    // No "^": the old description ran to the end.
    EXPECT_EQ(item_file_with("\x01\x02"
                             "Art",
                             "Painting"),
              "\x01\x02Painting^");
}

// The two carried bytes are skipped and the result is capped at 49 characters; content that ends
// before a description starts gives an empty one.
TEST(item_file, ClassListDescriptionReadsTheFirst1000Bytes) {
    struct {
        std::string content;
        std::string expected;
    } cases[] = {
        {"\x01\x02Science^rest", "Science"},
        {"\x01\x02Science", "Scienc"},  // the last byte read counts as "^"
        {"\x01\x02" + std::string(60, 'a') + "^", std::string(49, 'a')},
        {"\x01\x02" + std::string(1200, 'b'), std::string(49, 'b')},
        {"\x01", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(class_list_description(c.content), c.expected) << c.content;
}

// A three-character extension loses its last character to "!"; a shorter one has "!" added, after
// a new dot when there is none. The first two characters survive, which keeps .__# and .AB# apart.
TEST(backup_names, DifferentFilesNeverShareABackup) {
    EXPECT_EQ(backup_name("\\STUDENTS\\MENUS\\JONES___.__#"), "\\STUDENTS\\MENUS\\JONES___.__!");
    EXPECT_NE(backup_name("\\M\\JONES___.__#"), backup_name("\\M\\JONES___.AB#"));
    EXPECT_EQ(backup_name("T:\\C\\S.MNU"), "T:\\C\\S.MN!");
    EXPECT_EQ(backup_name("H:\\SMITHg.bat"), "H:\\SMITHg.ba!");
    EXPECT_EQ(backup_name("H:\\X.AB"), "H:\\X.AB!");
    EXPECT_EQ(backup_name("H:\\A.B\\NAME"), "H:\\A.B\\NAME.!");
}

}  // namespace
}  // namespace classdesc
