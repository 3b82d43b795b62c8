/*
 * Checks the exact sentence for each error code, using one fixed path as the name.
 */
#include "menuupgrade/messages.h"

#include <gtest/gtest.h>

namespace menuupgrade {
namespace {

TEST(FileProblem, TextForEachCode) {
    struct {
        int code;
        const char* text;
    } cases[] = {
        {0, ""},
        {2, "The file \\admin\\x.mnu was not found."},
        {3, "The path \\admin\\x.mnu was not found."},
        {5, "Access to \\admin\\x.mnu is denied."},
        {14, "Disk is Full."},
        {21, "Drive Not Ready"},
        {19, "A disk I/O error has occurred. Code: 19"},
        {255, "A disk I/O error has occurred. Code: 255"},
    };
    // The table holds plain numbers, so a changed platform constant fails here too. Codes 19 and
    // 255 have no case of their own and take the default text.
    for (const auto& c : cases) EXPECT_EQ(file_problem_text(c.code, "\\admin\\x.mnu"), c.text);
}

}  // namespace
}  // namespace menuupgrade
