/*
 * Checks the 8.3 name test, the directory split and ASCII upper-casing against fixed values. The
 * tables hold input and expected result side by side, and EXPECT_EQ lets the loop go on after a
 * failing row, so one run shows every mismatch. The tests share no state.
 */
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include "platform/ascii.h"

namespace platform {
namespace {

TEST(DosNames, OnlyEightDotThreeNamesOfAllowedBytesPass) {
    // Both limits are met from each side: ABCDEFGH.IJK is full at 8 and 3 bytes, ABCDEFGHI and
    // ABC.DEFG are one byte over.
    struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"SCIENCE", true},  {"SMITH___.__", true}, {"ABCDEFGH.IJK", true}, {"A.B", true},
        {"x~!#$%&'", true}, {"\x82T\xE9.\x99", true},
        {"", false},        {"ABCDEFGHI", false},  {"ABC.DEFG", false},    {"..", false},
        {".", false},       {"A\\B", false},       {"A/B", false},         {"C:", false},
        {".ABC", false},    {"A.B.C", false},      {"ABC.", false},        {"A B", false},
        {"A*", false},      {"A?.TXT", false},     {"A\tB", false},        {"A\x7F", false},
        {"A+B", false},     {"A,B", false},        {"A;B", false},         {"A=B", false},
        {"A[B]", false},    {"A|B", false},        {"A<B>", false},        {"A\"B", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_dos_name(c.name), c.ok) << c.name;
    }
}

TEST(DosNames, DirectoryPartIsWhatHoldsTheLastComponent) {
    // "H:\SMITHg.bat" keeps its separator as the drive's root, while "a/b/c.txt" loses the last
    // one.
    struct {
        const char* path;
        const char* directory;
    } cases[] = {
        {"SYS:ADMIN\\CLASSIDS.TOV", "SYS:ADMIN"}, {"H:\\SMITHg.bat", "H:\\"}, {"H:SMITHg.bat", "H:"},
        {"\\MENU.__#", "\\"},                   {"MENU.__#", "."},          {"a/b/c.txt", "a/b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(directory_part(c.path), c.directory) << c.path;
    }
}

TEST(Ascii, OnlyLettersAToZChangeCase) {
    EXPECT_EQ(ascii_upper('a'), 'A');
    EXPECT_EQ(ascii_upper('z'), 'Z');
    EXPECT_EQ(ascii_upper('A'), 'A');
    EXPECT_EQ(ascii_upper('{'), '{');
    EXPECT_EQ(ascii_upper('`'), '`');
    EXPECT_EQ(ascii_upper(static_cast<char>(0x82)), static_cast<char>(0x82));  // e acute stays
    // These literals are int, not char, and a value that is no lower-case letter must come back
    // unchanged.
    EXPECT_EQ(ascii_upper(0x61), 0x41);
    EXPECT_EQ(ascii_upper(0xE1), 0xE1);
    EXPECT_EQ(ascii_upper(-0x3B), -0x3B);  // a list key that is a scan code
}

}  // namespace
}  // namespace platform
