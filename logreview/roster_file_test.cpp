/*
 * Checks the roster functions on entries and records built in memory, so no roster file is needed.
 * Record tests go through the encoder of the formats library and back through roster_entries,
 * while the name tests feed hand-written entry texts straight to log_file_stem and display_name.
 */
#include "logreview/roster_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formats/roster.h"

namespace logreview {
namespace {

// The entry starts zeroed and the copy stops one short of its size, so a text that is too long is
// cut and still ends in NUL.
roster_entry entry_of(const std::string& text) {
    roster_entry e{};
    std::strncpy(e.text, text.c_str(), sizeof e.text - 1);
    return e;
}

std::vector<std::uint8_t> roster_file(const std::vector<formats::roster_record>& records) {
    std::vector<std::uint8_t> bytes;
    for (const auto& r : records) {
        formats::encode_roster_record(r, &bytes);
    }
    return bytes;
}

// The expected texts show the padding: names fill 25 characters and ids 10, so the brackets stand
// in the same columns whatever the lengths.
TEST(RosterEntries, NameIdAndBracketsInFileOrder) {
    auto bytes = roster_file({{"Doe, Ann", "DOEA", "\\MENUS\\DOEA____.__#"},
                              {"Brown, Bo", "ABCDEFGHIJ", "\\MENUS\\X"}});
    // A last record without its line ends is still read.
    bytes.resize(bytes.size() - 2);
    std::vector<roster_entry> entries = roster_entries(bytes);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_STREQ(entries[0].text, "Doe, Ann                 (DOEA      )");
    EXPECT_STREQ(entries[1].text, "Brown, Bo                (ABCDEFGHIJ)");
    EXPECT_TRUE(roster_entries({}).empty());
}

// Ids are padded with "_" to ten characters and split after the eighth, so "AB" gives
// "AB______.__" and a full id gives "ABCDEFGH.IJ".
TEST(LogFileStem, TenCharactersAfterTheLastBracket) {
    struct {
        const char* entry;
        const char* stem;
    } cases[] = {
        {"Jones, Mary              (JONES     )", "JONES___.__"},
        {"Abc (x), Def             (ABCDEFGHIJ)", "ABCDEFGH.IJ"},
        {"Short                    (AB", "AB______.__"},
        {"No bracket at all", "________.__"},
        // A damaged roster cannot lead the log's name out of the directory.
        {"Evil                     (..\\..\\X/Y)", ".._.._X_.Y)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(log_file_stem(entry_of(c.entry)), c.stem) << c.entry;
    }
}

// The cases cover a bracket inside the name, an underscore behind the comma, a name without a
// comma, and an empty entry.
TEST(DisplayName, FirstNameBeforeLastName) {
    struct {
        const char* entry;
        const char* name;
    } cases[] = {
        {"Jones, Mary              (JONES     )", "Mary Jones"},
        {"Doe,_Ann                 (DOE       )", "Ann Doe"},
        {"Madonna                  (M         )", "Madonna"},
        {"Smith,                   (S         )", " Smith"},
        {"Lee, Ann (Annie)         (LEE       )", "Ann (Annie) Lee"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display_name(entry_of(c.entry)), c.name) << c.entry;
    }
}

}  // namespace
}  // namespace logreview
