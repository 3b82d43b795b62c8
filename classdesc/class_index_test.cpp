// The class index as the program changes it, and the permission file.
#include "classdesc/class_index.h"

#include <gtest/gtest.h>

#include "classdesc/permission.h"
#include "classdesc/test_tree.h"

namespace classdesc {
namespace {

// Pads each owner with blanks to the 20 characters of a full owner text, so that a short name can
// match a blank-padded owner key.
index_records records(std::initializer_list<std::pair<const char*, const char*>> list) {
    index_records out;
    for (const auto& [d, o] : list) {
        std::string owner = o;
        owner.resize(20, ' ');
        out.push_back({d, owner});
    }
    return out;
}

TEST(class_index, UniquenessIgnoresLetterCase) {
    const index_records r = records({{"Art", "BAKER"}, {"Grade 5 Science", "SMITH"}});
    EXPECT_FALSE(description_is_unique(r, "ART"));
    EXPECT_FALSE(description_is_unique(r, "grade 5 science"));
    // One letter short of a stored description is still unique: the whole text is compared, not a
    // beginning.
    EXPECT_TRUE(description_is_unique(r, "Grade 5 Scienc"));
    EXPECT_TRUE(description_is_unique({}, "Art"));
}

TEST(class_index, RenameTouchesOnlyTheTeachersRecordAndSorts) {
    index_records r = records({{"Zoology", "SMITH"},
                               {"Math", "JONES"},
                               {"math", "SMITH"},
                               {"Math", "SMITHSON"},
                               {"apple", "BAKER"}});
    // "MATH" finds "math" of SMITH, while the same description under JONES and SMITHSON stays. In
    // the result "apple" comes before "Botany", which an order by plain character codes would
    // reverse.
    rename_in_index(r, "SMITH___.__", "MATH", "Botany");
    ASSERT_EQ(r.size(), 5u);
    const char* expected[][2] = {{"apple", "BAKER"},
                                 {"Botany", "SMITH"},
                                 {"Math", "JONES"},
                                 {"Math", "SMITHSON"},
                                 {"Zoology", "SMITH"}};
    for (std::size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].description, expected[i][0]) << i;
        // Eight blanks bring each of these names to ten characters or more, so both sides are cut
        // to the width of the owner key.
        EXPECT_EQ(r[i].owner_text.substr(0, 10),
                  (std::string(expected[i][1]) + "        ").substr(0, 10))
            << i;
    }
}

// Without its point the id is ten characters long, and that is the length of the key; the second
// case shows that letters also become capitals.
TEST(class_index, OwnerKeyDropsTheFirstPointAndTurnsUnderscoresToBlanks) {
    EXPECT_EQ(formats::index_owner_key("SMITH_JO.__"), "SMITH JO  ");
    EXPECT_EQ(formats::index_owner_key("jones___.ab"), "JONES   AB");
}

TEST(class_index, CutShortRenameIsRecognisedOnlyForTheTeachersOwnClass) {
    // SMITH's rename of "Science" to "Physics" got as far as the index.
    const index_records r = records({{"Art", "BAKER"}, {"Physics", "SMITH"}, {"Music", "SMITH"}});
    EXPECT_TRUE(resumes_cut_short_rename(r, "SMITH___.__", "Science", "physics", {"Music"}));
    // Another teacher's class, or another class of his own, is no resumption.
    EXPECT_FALSE(resumes_cut_short_rename(r, "SMITH___.__", "Science", "Art", {"Music"}));
    // "Music" has one record, owned by SMITH, and "Science" has none, so the list of his other
    // classes alone turns this one down.
    EXPECT_FALSE(resumes_cut_short_rename(r, "SMITH___.__", "Science", "Music", {"Music"}));
    EXPECT_FALSE(
        resumes_cut_short_rename(r, "SMITH___.__", "Science", "Physics", {"Music", "Physics"}));
    // The class's current description still in the index: a plain clash.
    const index_records both = records({{"Physics", "SMITH"}, {"Science", "SMITH"}});
    EXPECT_FALSE(resumes_cut_short_rename(both, "SMITH___.__", "Science", "Physics", {"Physics"}));
}

TEST(class_index, RecordsKeepTheirLastBytesAndACutRecordIsPadded) {
    std::string bytes = testing::index_bytes({{"Art", "BAKER"}});
    // Offset 48 is 38 characters of description plus the ten of the owner key, so this fills the
    // second half of the owner text.
    bytes.replace(48, 10, "0123456789");
    // Five bytes after a full record of 58 make a second record, which is padded with blanks
    // instead of dropped.
    bytes += "Short";
    const index_records r = formats::read_index_records(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].owner_text, "BAKER     0123456789");
    EXPECT_EQ(r[1].description, "Short");
    EXPECT_EQ(r[1].owner_text, std::string(20, ' '));
    std::string out(58, '\0');
    // Writing the record back must give the same 58 bytes, including the digits that the program
    // itself does not compare.
    formats::write_index_record(r[0], reinterpret_cast<std::uint8_t*>(out.data()));
    EXPECT_EQ(out, bytes.substr(0, 58));
}

TEST(permission_file, LettersAsTheFileHoldsThem) {
    testing::class_tree t;
    const std::string dir = t.root.string() + "/";
    EXPECT_EQ(read_permission(dir), 'Y');  // no file
    // The cases fit a letter set by the two lowest bits: 6 has the same two as 2 and gives A, 0xFC
    // has both clear like 0 and gives N, and 3 has both set and gives Y.
    struct {
        std::uint8_t byte;
        char letter;
    } cases[] = {{0, 'N'}, {1, 'Y'}, {2, 'A'}, {3, 'Y'}, {6, 'A'}, {0xFC, 'N'}};
    for (const auto& c : cases) {
        testing::put(t.root / "CLASINFO.TOV", std::string(1, static_cast<char>(c.byte)) + "rest");
        EXPECT_EQ(read_permission(dir), c.letter) << int(c.byte);
    }
}

TEST(permission_file, WritingKeepsTheRestAndCreatesAMissingFile) {
    testing::class_tree t;
    const std::string dir = t.root.string() + "/";
    write_permission(dir, 'N');
    EXPECT_EQ(testing::slurp(t.root / "CLASINFO.TOV"), std::string(1, '\0'));
    testing::put(t.root / "CLASINFO.TOV", "\x01rest");
    // Takes the owner's write permission away, so the next call has to change a read-only file; it
    // also passes a small letter, and only the first byte may differ afterwards.
    std::filesystem::permissions(t.root / "CLASINFO.TOV", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    write_permission(dir, 'a');
    EXPECT_EQ(testing::slurp(t.root / "CLASINFO.TOV"), "\x02rest");
    write_permission(dir, ' ');  // a blank is no letter: nothing written
    EXPECT_EQ(testing::slurp(t.root / "CLASINFO.TOV"), "\x02rest");
}

}  // namespace
}  // namespace classdesc
