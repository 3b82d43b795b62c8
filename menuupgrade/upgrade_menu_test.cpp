/*
 * Runs build_upgraded_menu on small templates and old menus and compares the result code and,
 * where it matters, the whole new menu. Texts go in and come out in the readable notation of
 * test_text.h, with build converting both ways. The cases follow the order of the work: template
 * choice, class variables, title, then items into slots. Many inputs are sized to sit exactly at a
 * limit or one past it, so changing a title, box or slot count can change which check a case
 * reaches.
 */
#include "menuupgrade/upgrade_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "menuupgrade/test_text.h"

namespace menuupgrade {
namespace {

using test::menu_text;
using test::readable;

struct built {
    int result;
    std::string text;  // readable form
};

// The converted strings and the buffer are locals that the builder works on, so the text is copied
// into a string before they go. It is returned after a failure too, and then holds what was
// written up to that point.
built build(int kind, std::string_view tmpl1, std::string_view tmpl2, std::string_view old) {
    std::string t1 = menu_text(tmpl1), t2 = menu_text(tmpl2), o = menu_text(old);
    std::array<char, menu_buffer_size> buffer;
    menu_writer out{buffer.data(), buffer.size()};
    int result = build_upgraded_menu(kind, {t1, t2}, o, out);
    return {result, readable(out.text())};
}

std::string repeat(std::string_view line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

// The numbers start at 1, so items(2) gives "$:Item 1^RUN" and "$:Item 2^RUN". Distinct texts let
// a test see a lost or reordered item.
std::string items(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "$:Item " + std::to_string(i + 1) + "^RUN\n";
    return text;
}

// A user menu template with a 20-character title box and five slots.
constexpr const char* user_template =
    "NEW HEADER\n"
    "TITLE:new top\n"
    "TITLE:%                    %\n"
    "&~\n&~\n&~\n&~\n&~\n"
    "NEW FOOTER\n";

// Two of the four lines below the title are to be carried. "$~" marks a withdrawn item and "Some
// other line" is no item, so both are passed over without using up a slot.
constexpr const char* old_user_menu =
    "OLD HEADER\n"
    "TITLE:old top\n"
    "TITLE:%Class List%\n"
    "$:Item one^CMD1\n"
    "$~Withdrawn^CMD0\n"
    "Some other line\n"
    "$!Item two^CMD2\n";

// Each filled line takes its bullet from the template's slot and everything after the bullet from
// the old item: "&~" and "$!Item two^CMD2" give "&!Item two^CMD2". The first title line stays the
// template's; just the boxed text of the second comes from the old menu.
constexpr const char* upgraded_user_menu =
    "NEW HEADER\n"
    "TITLE:new top\n"
    "TITLE:%     Class List     %\n"
    "&:Item one^CMD1\n"
    "&!Item two^CMD2\n"
    "&~\n&~\n&~\n"
    "NEW FOOTER\n";

TEST(UpgradeMenu, CarriesTitleAndItemsIntoTheSlots) {
    for (int kind : {student_menu, generic_menu, teacher_menu}) {
        // The old menu has no change password item, so the student kind takes the second template
        // while the other two take the first. Passing the same template twice lets one expected
        // text serve all three.
        built menu = build(kind, user_template, user_template, old_user_menu);
        EXPECT_EQ(menu.result, upgrade_done) << kind;
        EXPECT_EQ(menu.text, upgraded_user_menu) << kind;
    }
}

// This kind gets its title and then a plain copy of the rest of the template, so the old items are
// dropped without an error. The second template is empty because this kind does not read it.
TEST(UpgradeMenu, AdministratorMenuKeepsTheTemplatesSlots) {
    built menu = build(administrator_menu, user_template, "", old_user_menu);
    EXPECT_EQ(menu.result, upgrade_done);
    EXPECT_EQ(menu.text,
              "NEW HEADER\nTITLE:new top\nTITLE:%     Class List     %\n"
              "&~\n&~\n&~\n&~\n&~\nNEW FOOTER\n");
}

// The first letter of the result tells which template was used. The marker is searched in the
// whole old menu without regard to letter case, and it includes the "C:" in front; without that,
// or one letter short, the second template is chosen.
TEST(UpgradeMenu, StudentTemplateChosenByChangePassword) {
    std::string studentp = std::string("P\n") + user_template;
    std::string students = std::string("S\n") + user_template;
    struct {
        const char* item;
        char chosen;
    } cases[] = {
        {"$:C:Change Password^PASS\n", 'P'},
        {"$:c:CHANGE password^PASS\n", 'P'},
        {"$:Change Password^PASS\n", 'S'},
        {"$:C:Change Passwor\n", 'S'},
    };
    for (const auto& c : cases) {
        built menu = build(student_menu, studentp, students, std::string(old_user_menu) + c.item);
        EXPECT_EQ(menu.result, upgrade_done) << c.item;
        EXPECT_EQ(menu.text[0], c.chosen) << c.item;
    }
}

// Two limits are tried: the template's slots and max_menu_items. With 3 items and 2 slots the
// third finds no slot line left; with 27 items and 30 slots there is still room, but the limit of
// 26 stops it. An old menu without items leaves the slots as they are.
TEST(UpgradeMenu, ItemsBeyondTheSlotsLeaveTheOldMenu) {
    struct {
        int items;
        int slots;
        int result;
    } cases[] = {
        {26, 26, upgrade_done},   {27, 26, too_many_items}, {0, 5, upgrade_done},
        {2, 2, upgrade_done},     {3, 2, too_many_items},   {27, 30, too_many_items},
        {26, 30, upgrade_done},
    };
    for (const auto& c : cases) {
        std::string tmpl = "TITLE:\nTITLE:%          %\n" + repeat("&~\n", c.slots) + "END\n";
        std::string old = "TITLE:\nTITLE:%Title%\n" + items(c.items);
        built menu = build(teacher_menu, tmpl, "", old);
        EXPECT_EQ(menu.result, c.result) << c.items << " items, " << c.slots << " slots";
        if (c.result == upgrade_done) {
            std::string filled;
            for (int i = 0; i < c.items; ++i) filled += "&:Item " + std::to_string(i + 1) + "^RUN\n";
            EXPECT_EQ(menu.text, "TITLE:\nTITLE:%   Title  %\n" + filled +
                                     repeat("&~\n", c.slots - c.items) + "END\n");
        }
    }
}

// The left margin is (box width - title width + 1) / 2, so an odd blank goes to the left. A title
// of 9 in a box of 20 gets (11 + 1) / 2 = 6 blanks before it and 5 after. Blanks inside the old
// box count as part of the title, the box's former content is blanked out, and text behind the box
// stays.
TEST(UpgradeMenu, TitlePlacedInTheMiddleOfTheNewBox) {
    struct {
        const char* old_title;
        const char* new_box;
        const char* line;
    } cases[] = {
        {"0123456789", "%                    %", "TITLE:%     0123456789     %"},
        {"0123456789", "%          %", "TITLE:%0123456789%"},
        {"0123456789", "%           %", "TITLE:% 0123456789%"},
        {"012345678", "%                    %", "TITLE:%      012345678     %"},
        {"  Math  ", "%xxxxxxxxxx% tail", "TITLE:%   Math   % tail"},
        {"", "%    %", "TITLE:%    %"},
    };
    for (const auto& c : cases) {
        std::string tmpl = std::string("TITLE:\nTITLE:") + c.new_box + "\n";
        std::string old = std::string("TITLE:\nTITLE:%") + c.old_title + "%rest\n";
        built menu = build(administrator_menu, tmpl, "", old);
        EXPECT_EQ(menu.result, upgrade_done) << c.old_title;
        EXPECT_EQ(menu.text, std::string("TITLE:\n") + c.line + "\n") << c.old_title;
    }
}

// The old menu is a good one and its 10-character title just fits the 10-wide boxes, so the cases
// that get past the title checks fail because of the template. A line without a line end is not
// read as a line, which is why the cut-off title counts as missing. The overlong slot is met only
// after the first slot has been filled.
TEST(UpgradeMenu, DamagedTemplates) {
    const std::string old = old_user_menu;
    struct {
        const char* what;
        std::string tmpl;
    } cases[] = {
        {"no title line", "HEADER\n&~\n"},
        {"one title line", "TITLE:\nHEADER\nTITLE:%    %\n&~\n"},
        {"second title line cut off", "TITLE:\nTITLE:%          %"},
        {"no slots", "TITLE:\nTITLE:%          %\nFOOTER\n"},
        {"box without closing", "TITLE:\nTITLE:%          \n&~\n"},
        {"box without any box character", "TITLE:\nTITLE:          \n&~\n"},
        {"overlong line", "TITLE:\nTITLE:%          %\n" + std::string(300, 'x') + "\n&~\n"},
        {"overlong slot", "TITLE:\nTITLE:%          %\n&~\n&~" + std::string(300, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(build(generic_menu, c.tmpl, "", old).result, template_damaged) << c.what;
    }
}

// The template is good here, so the result is upgrade_failed and not template_damaged. The first
// title has 11 characters for a box of 10. The closing box character is looked for only up to the
// end of the title line, so one on the next line does not help.
TEST(UpgradeMenu, OldMenusThatCannotBeCarriedOver) {
    const std::string tmpl = "TITLE:\nTITLE:%          %\n&~\n&~\n";
    struct {
        const char* what;
        std::string old;
    } cases[] = {
        {"title wider than the box", "TITLE:\nTITLE:%01234567890%\n"},
        {"only one title line", "TITLE:%Math%\n$:Item^X\n"},
        {"no box", "TITLE:\nTITLE:Math\n"},
        {"box not closed on its line", "TITLE:\nTITLE:%Math\n%\n"},
        {"item over the line limit", "TITLE:\nTITLE:%Math%\n$:" + std::string(300, 'x') + "\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(build(generic_menu, tmpl, "", c.old).result, upgrade_failed) << c.what;
    }
}

// A line is tested for being an item before its length is judged, so an overlong line stops the
// upgrade only when it is an item.
TEST(UpgradeMenu, LongLinesThatAreNotItemsArePassedOver) {
    const std::string tmpl = "TITLE:\nTITLE:%      %\n&~\n&~\n";
    built menu = build(generic_menu, tmpl, "",
                       "TITLE:\nTITLE:%Math%\n" + std::string(300, 'x') + "\n$:Item^X\n");
    EXPECT_EQ(menu.result, upgrade_done);
    EXPECT_EQ(menu.text, "TITLE:\nTITLE:% Math %\n&:Item^X\n&~\n");
}

// Both inputs end without a line end, and both last lines vanish: the template's FOOTER and the
// old menu's second item. The upgrade still reports success.
TEST(UpgradeMenu, LastLineWithoutLineEndIsLost) {
    built menu = build(generic_menu, "TITLE:\nTITLE:%      %\n&~\n&~\nFOOTER",
                       "", "TITLE:\nTITLE:%Math%\n$:First^A\n$:Last^B");
    EXPECT_EQ(menu.result, upgrade_done);
    EXPECT_EQ(menu.text, "TITLE:\nTITLE:% Math %\n&:First^A\n&~\n");
}

// The search for items starts on the line after the old menu's second title line, so anything
// above it is never looked at.
TEST(UpgradeMenu, ItemsBeforeTheTitleAreNotCarried) {
    built menu = build(generic_menu, "TITLE:\nTITLE:%      %\n&~\n&~\n", "",
                       "$:Early^A\nTITLE:\nTITLE:%Math%\n$:Late^B\n");
    EXPECT_EQ(menu.text, "TITLE:\nTITLE:% Math %\n&:Late^B\n&~\n");
}

TEST(UpgradeMenu, BinaryBytesAreCarriedAsTheyAre) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes; a plain literal would end at the first one. The carriage
    // return is carried as an ordinary byte of the item.
    built menu = build(generic_menu, "TITLE:\nTITLE:%      %\n&~\n\x01\xFF\0\n"s, "",
                       "TITLE:\nTITLE:%\0\x7F\x1B%\n$:\0\xC8\r^X\n"s);
    EXPECT_EQ(menu.result, upgrade_done);
    EXPECT_EQ(menu.text, "TITLE:\nTITLE:%  \0\x7F\x1B %\n&:\0\xC8\r^X\n\x01\xFF\0\n"s);
}

TEST(UpgradeMenu, NewMenuOverItsBufferFails) {
    // 26 items of 250 characters do not fit in 5000 bytes.
    std::string tmpl = "TITLE:\nTITLE:%    %\n" + repeat("&~\n", 26);
    // Each item takes 251 bytes with its line end and the two title lines take 20. After 19 items
    // the menu has 4789 bytes, and the twentieth would bring it to 5040.
    std::string old = "TITLE:\nTITLE:%Math%\n" + repeat("$:" + std::string(248, 'x') + "\n", 26);
    built menu = build(generic_menu, tmpl, "", old);
    EXPECT_EQ(menu.result, upgrade_failed);
    EXPECT_LE(menu.text.size(), menu_buffer_size);
}

constexpr const char* class_s_template =
    "@ECHO OFF\n"
    "SET T=teacher\n"
    "SET C=class\n"
    "TITLE:\n"
    "TITLE:%            %\n"
    "&~\n&~\n"
    "END S\n";

// The lower-case prefixes show that the template's own spelling is written while the old menu's
// upper-case lines are still found.
constexpr const char* class_t_template =
    "REM T\n"
    "set t=\n"
    "set c=\n"
    "TITLE:\n"
    "TITLE:%            %\n"
    "&~\n"
    "END T\n";

constexpr const char* old_class_menu =
    "SET T=SMITH_JO.__\n"
    "SET C=MATH1\n"
    "TITLE:\n"
    "TITLE:%Algebra%\n"
    "$:Lesson^GO\n";

// The values "teacher" and "class" in the student template are replaced, not kept. The teacher
// kind uses the second template and fills no slots, so "Lesson" does not appear in its menu.
TEST(UpgradeMenu, ClassMenusCarryTheClassVariables) {
    built s = build(class_student_menu, class_s_template, class_t_template, old_class_menu);
    EXPECT_EQ(s.result, upgrade_done);
    EXPECT_EQ(s.text,
              "@ECHO OFF\nSET T=SMITH_JO.__\nSET C=MATH1\nTITLE:\nTITLE:%   Algebra  %\n"
              "&:Lesson^GO\n&~\nEND S\n");
    built t = build(class_teacher_menu, class_s_template, class_t_template, old_class_menu);
    EXPECT_EQ(t.result, upgrade_done);
    EXPECT_EQ(t.text, "REM T\nset t=SMITH_JO.__\nset c=MATH1\nTITLE:\nTITLE:%   Algebra  %\n&~\nEND T\n");
}

// The old menu's SET C is searched from the end of the SET T value, so the reverse order fails. In
// the template SET C has to be the very next line. The long value has 251 characters, 257 with its
// prefix. A template without SET T gives upgrade_failed, unlike one without title lines.
TEST(UpgradeMenu, ClassVariablesMissing) {
    struct {
        const char* what;
        std::string tmpl;
        std::string old;
    } cases[] = {
        {"no SET T in the old menu", class_s_template, "SET C=M\nTITLE:\nTITLE:%A%\n"},
        {"empty SET T value", class_s_template, "SET T=\nSET C=M\nTITLE:\nTITLE:%A%\n"},
        {"SET C before SET T", class_s_template, "SET C=M\nSET T=S\nTITLE:\nTITLE:%A%\n"},
        {"no SET T in the template", "TITLE:\nTITLE:%   %\n&~\n", old_class_menu},
        {"SET C not next in the template", "SET T=\nREM\nSET C=\nTITLE:\nTITLE:%    %\n&~\n",
         old_class_menu},
        {"value over the line limit", class_s_template,
         "SET T=" + std::string(251, 'x') + "\nSET C=M\nTITLE:\nTITLE:%A%\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(build(class_student_menu, c.tmpl, class_t_template, c.old).result,
                  upgrade_failed)
            << c.what;
    }
}

// A template with items of its own before and after its slots, as the
// release's templates have ("Log Out" after the user's items).
constexpr const char* template_with_items =
    "TITLE:\n"
    "TITLE:%            %\n"
    "$:Messages^MAIL\n"
    "&~\n&~\n&~\n"
    "&!Log Out^LOGOUT\n";

// An item counts as the template's when everything after its bullet is equal byte for byte. The
// bullet may differ, but another kind marker, letter case, command or a trailing blank makes it
// the user's own item, which then takes a slot.
TEST(UpgradeMenu, TheTemplatesOwnItemsAreNotCarriedAsTheUsers) {
    struct {
        const char* what;
        const char* old_items;
        const char* slots;  // the three slots after the upgrade
    } cases[] = {
        {"the template's items, other bullets", "$:Messages^MAIL\n$:Paint^P\n$!Log Out^LOGOUT\n",
         "&:Paint^P\n&~\n&~\n"},
        {"before and after the user's items", "&!Log Out^LOGOUT\n$:Paint^P\n$:Messages^MAIL\n$|Music^M\n",
         "&:Paint^P\n&|Music^M\n&~\n"},
        {"another kind marker", "$!Messages^MAIL\n$:Log Out^LOGOUT\n",
         "&!Messages^MAIL\n&:Log Out^LOGOUT\n&~\n"},
        {"other letter case", "$:messages^MAIL\n", "&:messages^MAIL\n&~\n&~\n"},
        {"another command", "$!Log Out^EXIT\n", "&!Log Out^EXIT\n&~\n&~\n"},
        {"a trailing blank", "$:Messages^MAIL \n", "&:Messages^MAIL \n&~\n&~\n"},
        // They do not count against the slots either.
        {"three of the user's and the template's", "$:A^1\n$:Messages^MAIL\n$:B^2\n$!Log Out^LOGOUT\n$:C^3\n",
         "&:A^1\n&:B^2\n&:C^3\n"},
    };
    const std::string header = "TITLE:\nTITLE:%    Math    %\n$:Messages^MAIL\n";
    const std::string footer = "&!Log Out^LOGOUT\n";
    for (const auto& c : cases) {
        const std::string old = std::string("TITLE:\nTITLE:%Math%\n") + c.old_items;
        for (int kind : {student_menu, generic_menu, teacher_menu}) {
            built menu = build(kind, template_with_items, template_with_items, old);
            EXPECT_EQ(menu.result, upgrade_done) << c.what;
            EXPECT_EQ(menu.text, header + c.slots + footer) << c.what;
            // Upgraded again, it stays as it is, byte for byte.
            built again = build(kind, template_with_items, template_with_items, menu.text);
            // The title is stable as well: the first run pads "Math" to the full 12 characters of
            // the box, and a title as wide as its box gets no further blanks.
            EXPECT_EQ(again.result, upgrade_done) << c.what;
            EXPECT_EQ(again.text, menu.text) << c.what;
        }
    }
    // A class student menu the same way.
    const std::string class_template = std::string("SET T=\nSET C=\n") + template_with_items;
    built menu = build(class_student_menu, class_template, "", std::string(old_class_menu) + "$!Log Out^LOGOUT\n");
    EXPECT_EQ(menu.text, "SET T=SMITH_JO.__\nSET C=MATH1\nTITLE:\nTITLE:%   Algebra  %\n$:Messages^MAIL\n"
                         "&:Lesson^GO\n&~\n&~\n&!Log Out^LOGOUT\n");
}

}  // namespace
}  // namespace menuupgrade
