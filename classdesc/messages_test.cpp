// The DOS error box's table: the text for each code and whether the program
// ends, and with which exit code.
#include "classdesc/messages.h"
#include "toolkit/message.h"

#include <gtest/gtest.h>

namespace classdesc {
namespace {

// Because the codes are plain numbers, a changed constant fails here. 2 and 18 share one entry, 14
// is platform::short_transfer and 255 is platform::no_memory; 253 and 31 have no case and reach
// the default in both functions. An expected -1 means the program goes on.
TEST(dos_error_table, TextsAndExitCodes) {
    const std::string f = "SYS:ADMIN\\CLASSIDS.TOV";
    struct {
        int code;
        std::string text;
        int exit_code;
    } cases[] = {
        {1, "The file, " + f + ", is locked, so you cannot access it at this time.", 0},
        {2, "The file, " + f + ", was not found.", -1},
        {18, "The file, " + f + ", was not found.", -1},
        {3, "The path, " + f + ", was not found.", 8},
        {4, "Too many files are open.", 8},
        {5, "Access Denied Error for the file: " + f, 8},
        {14, "Unable to write file: " + f, 8},
        {19, "The disk is Write Protected.", -1},
        {21, "Drive Not Ready.", -1},
        {253, "A disk I/O error has occurred.", 8},
        {255, "Unable to delete file: " + f, 8},
        {1000, "Unable to protect file: " + f, 8},
        {31, "A disk I/O error has occurred.", 8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos_error_text(c.code, f), c.text) << c.code;
        EXPECT_EQ(dos_error_exit_code(c.code), c.exit_code) << c.code;
    }
}

// The escape must not occur in the text: "$" is used when it is free, "^" when "$" is taken, and a
// text holding all six of these characters gets the byte 0x01.
TEST(dos_error_table, NamesAreShownAsTheyAre) {
    EXPECT_EQ(toolkit::markup_escape("H:\\A.B"), '$');
    EXPECT_EQ(toolkit::markup_escape("H:\\$A.B"), '^');
    EXPECT_EQ(toolkit::markup_escape("$^~|`#"), '\x01');
}

}  // namespace
}  // namespace classdesc
