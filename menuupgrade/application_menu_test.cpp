/*
 * Checks the name derived from a directory name and the menu built with it, each from a table of
 * cases. Menu cases are written as plain strings, converted by menu_text on the way in and by
 * readable on the way out.
 */
#include "menuupgrade/application_menu.h"

#include <gtest/gtest.h>

#include "menuupgrade/test_text.h"

namespace menuupgrade {
namespace {

using test::menu_text;
using test::readable;

// A.B keeps its dot, being neither longer than eight characters nor ending in a dot after the
// trim. Names made of underscores alone come out empty.
TEST(DisplayName, FromTheTeacherDirectoryName) {
    struct {
        const char* directory;
        const char* name;
    } cases[] = {
        {"SMITH_JO.__", "SMITH_JO"}, {"JONES___.AB", "JONES___AB"}, {"JONES___.__", "JONES"},
        {"LEE", "LEE"},               {"A.B", "A.B"},
        {"________.__", ""},         {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(display_name(c.directory), c.name) << c.directory;
}

// In the first case the box is 16 wide and the name 10 long, which leaves three blanks on each
// side.
TEST(ApplicationMenu, NameCentredInTheSecondTitleBox) {
    struct {
        const char* tmpl;
        const char* directory;
        const char* menu;
    } cases[] = {
        {"TITLE:%Name%\nTITLE:%  Teacher Name  %\nX\n", "JONES___.AB",
         "TITLE:%Name%\nTITLE:%   JONES___AB   %\nX\n"},
        {"TITLE:\nTITLE:%x        %\n", "SMITH_JO.__", "TITLE:\nTITLE:% SMITH_JO%\n"},
        // A box of blanks only stays as it is.
        {"TITLE:\nTITLE:%        %\n", "SMITH_JO.__", "TITLE:\nTITLE:%        %\n"},
        // A name wider than the box leaves it blank.
        {"TITLE:\nTITLE:%xxx%\n", "SMITH_JO.__", "TITLE:\nTITLE:%   %\n"},
        // No closing box character, no second title line: unchanged.
        {"TITLE:\nTITLE:%xxx \n", "SMITH_JO.__", "TITLE:\nTITLE:%xxx \n"},
        {"TITLE:%xxx%\n", "SMITH_JO.__", "TITLE:%xxx%\n"},
        {"", "SMITH_JO.__", ""},
    };
    for (const auto& c : cases) {
        std::string menu = make_application_menu(menu_text(c.tmpl), c.directory);
        // Calling back() or pop_back() on an empty string is undefined, so the test stops here
        // first.
        ASSERT_FALSE(menu.empty());
        EXPECT_EQ(menu.back(), '\x1A') << c.tmpl;
        // The Ctrl-Z is taken off so that the tables need not spell it out.
        menu.pop_back();
        EXPECT_EQ(readable(menu), c.menu) << c.tmpl;
    }
}

}  // namespace
}  // namespace menuupgrade
