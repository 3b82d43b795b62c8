/*
 * Checks the class item and roster code against byte strings written out by hand. The item tests
 * drive class_title_from and the pair decode_class_item and encode_class_item; the roster tests
 * build records with encode_roster_record, walk them with read_roster_entry, whose return value is
 * where the next read starts, and take paths out with roster_menu_path. Several inputs are cut
 * short or lack their end mark, which pins down what the readers do at the end of the data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/class_item.h"
#include "formats/roster.h"

namespace formats {
namespace {

// The vector is often used as a temporary whose data() is passed on; it lives until the full
// expression ends, long enough for a decoder that copies what it keeps.
std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ClassTitle, TakesTextBeforeCaretUpToThirtyEightCharacters) {
    struct {
        std::string data;
        const char* title;
    } cases[] = {
        {"xxGrade 5 Science^rest", "Grade 5 Science"},
        {"xx" + std::string(45, 'A'), "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
        {"xx" + std::string(40, 'B') + "^", "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB"},
        {"xxShort", "Short"},
        {"x", ""},
        {"xx^", ""},
    };
    // The 45 letters without "^" are cut at 38. The 40 letters have their "^" at offset 42, beyond
    // the cut, so there too the length limit ends the title.
    for (const auto& c : cases) {
        char title[class_title_size + 1];
        class_title_from(reinterpret_cast<const std::uint8_t*>(c.data.data()), c.data.size(), title);
        EXPECT_STREQ(title, c.title) << c.data;
    }
}

TEST(ClassItem, SplitsAndRebuildsTheSameBytes) {
    // The explicit length 2 keeps the NUL byte, at which a plain string literal would end.
    const std::string file = std::string("\x01\x00", 2) + "Grade 5^TOVSCI^SMITH___.__^S.MNU\r\n^x";
    class_item item;
    ASSERT_TRUE(decode_class_item(bytes_of(file).data(), file.size(), &item));
    EXPECT_EQ(item.head[0], 1);
    EXPECT_EQ(item.head[1], 0);
    EXPECT_EQ(item.description, "Grade 5");
    // Offset 10 is 2 head bytes, 7 for "Grade 5" and 1 for the first "^"; the later "^" marks
    // belong to the rest.
    EXPECT_EQ(std::string(item.rest.begin(), item.rest.end()), file.substr(10));
    EXPECT_EQ(encode_class_item(item), bytes_of(file));

    // No length is stored in the file, so a longer description just moves the rest further back.
    item.description = "A longer description than before";
    std::vector<std::uint8_t> again = encode_class_item(item);
    class_item back;
    ASSERT_TRUE(decode_class_item(again.data(), again.size(), &back));
    EXPECT_EQ(back.head, item.head);
    EXPECT_EQ(back.description, item.description);
    EXPECT_EQ(back.rest, item.rest);
}

TEST(ClassItem, RefusesDataWithoutHeadOrEndMark) {
    for (const std::string& file : {std::string(""), std::string("x"), std::string("xxno mark at all")}) {
        class_item item;
        item.description = "kept";
        EXPECT_FALSE(decode_class_item(bytes_of(file).data(), file.size(), &item)) << file;
        EXPECT_EQ(item.description, "kept");
    }
}

TEST(Roster, RecordIsSeventyBytesWithItsFields) {
    std::vector<std::uint8_t> bytes;
    encode_roster_record({"Doe, Ann", "DOEA", "\\STUDENTS\\MENUS\\DOEA____.__#"}, &bytes);
    ASSERT_EQ(bytes.size(), roster_record_size);
    const std::string r(bytes.begin(), bytes.end());
    // The blank inside the name is written as "_", while the padding up to 25 stays blank.
    EXPECT_EQ(r.substr(0, 25), "Doe,_Ann                 ");
    EXPECT_EQ(r.substr(25, 12), "(DOEA      )");
    EXPECT_EQ(r.substr(37, 31), "\\STUDENTS\\MENUS\\DOEA____.__#   ");
    EXPECT_EQ(r.substr(68), "\r\n");
}

TEST(Roster, EntriesAsTheReportProgramReadsThem) {
    std::vector<std::uint8_t> file;
    encode_roster_record({"Doe, Ann", "DOEA", "\\M\\DOEA____.__#"}, &file);
    // A record with a short menu path, then a last one without its line feed.
    const std::string tail = "Roe,_Bo                  (ROEB      )\\M\r\nLee,_Al                  (LEEA      )\\X";
    file.insert(file.end(), tail.begin(), tail.end());

    std::vector<std::string> entries;
    // Each pass starts where the last one ended; a single byte left over is not taken as a record.
    for (std::size_t at = 0; at + 1 < file.size();) {
        char entry[roster_entry_size + 1];
        at = read_roster_entry(file.data(), file.size(), at, entry);
        entries.push_back(entry);
    }
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "Doe, Ann                 (DOEA      )");
    EXPECT_EQ(entries[1], "Roe, Bo                  (ROEB      )");
    EXPECT_EQ(entries[2], "Lee, Al                  (LEEA      )");
}

TEST(Roster, EntryNeverTakesTheLastByteOfTheData) {
    const std::string file = "Doe,_Ann";
    char entry[roster_entry_size + 1];
    // The data counts as used up although the entry stops one byte short: 8 bytes give 7
    // characters.
    EXPECT_EQ(read_roster_entry(bytes_of(file).data(), file.size(), 0, entry), file.size());
    EXPECT_STREQ(entry, "Doe, An");
}

TEST(Roster, MenuPathOfARecord) {
    struct {
        const char* record;
        const char* path;
    } cases[] = {
        {"Doe,_Ann (DOEA      )\\STUDENTS\\MENUS\\DOEA____.__#     ", "\\STUDENTS\\MENUS\\DOEA____.__#"},
        {"Doe,_Ann (DOEA      )SYS:\\USERS\\DOEA.BAT junk", "\\USERS\\DOEA.BAT"},
        {"Doe,_Ann (DOEA      )\\MENUS\\DOEA", "\\MENUS\\DOEA"},
        {"Doe,_Ann (DOEA      )no path here", ""},
    };
    // A path starts at the first backslash, which drops "SYS:", and ends at a blank or at the end
    // of the data; without a backslash it is empty.
    for (const auto& c : cases) {
        const std::string r = c.record;
        EXPECT_EQ(roster_menu_path(bytes_of(r).data(), r.size()), c.path) << r;
    }
}

}  // namespace
}  // namespace formats
