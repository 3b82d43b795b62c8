#include "formats/user_id.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

TEST(UserId, FileNameFormBothWays) {
    struct row {
        const char* id;
        const char* file_name;
        const char* shown;
    } rows[] = {
        {"JONES", "JONES___.__@", "JONES"},
        {"SMITH JOAB", "SMITH_JO.AB@", "SMITHJOAB"},
        {"ABC", "ABC_____.__@", "ABC"},
        {"ABCDEFGHIJ", "ABCDEFGH.IJ@", "ABCDEFGHIJ"},
        {"A B C D E ", "A_B_C_D_.E_@", "ABCDE"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(user_file_name(r.id, '@'), r.file_name);
        std::string id = r.id;
        id.resize(10, ' ');
        EXPECT_EQ(user_id_from_file_name(r.file_name), id);
        EXPECT_EQ(display_name(r.file_name), r.shown);
    }
    EXPECT_EQ(user_file_name("JONES", 'R'), "JONES___.__R");
    EXPECT_EQ(user_file_stem("JONES"), "JONES___.__");
    EXPECT_EQ(user_file_stem("ABCDEFGHI"), "ABCDEFGH.I_");
    // A name shorter than the full form is read by its parts.
    EXPECT_EQ(user_id_from_file_name("AB.CD@"), "AB      CD");
    // Names keep their case on disk; the id is upper case, as on DOS.
    EXPECT_EQ(user_id_from_file_name("adams___.__@"), "ADAMS     ");
    EXPECT_EQ(user_id_from_file_name("Smith_jo.ab@"), "SMITH JOAB");
}

}  // namespace
}  // namespace formats
