// Entry fields, choice fields and menus through scripted mode.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/scripted_run.h"

namespace {

// Drives entry fields, choice fields and menus with key strings, then checks the printed result
// line, the captured frames and the beeps. A test gives run() a scenario name and its keys, and
// run() adds the directory held by the fixture. Frames are numbered by the keys already taken:
// at_key(0) is the screen before the first key, and a beep is stored with the frame that was
// showing when the refused key arrived. FieldEditing and MenuKeys put tables of key sequences
// through the same fixture.
class FormTest : public ::testing::Test {
protected:
    // Must stay declared before dir: members are initialised in declaration order, and dir is
    // filled from scratch.path().
    tovtest::scratch_dir scratch{"tovwidgets"};
    std::string dir = scratch.path();
    scripted_run run(const std::string& scenario, const std::string& keys) {
        return run_widgets(scenario, keys, dir);
    }
};

// The date form: month (12, 33, 2), day (12, 49, 2), year (12, 63, 4),
// digits only with Enter refused, between "[" and "]".
TEST_F(FormTest, DateFieldRefusesLettersAndEnterAndFillsWithTwoDigits) {
    // "=" types its characters one by one and each counts as a key, so this is eight keys: a,
    // Enter, 0, 1, 5, Tab, 3, F10. The frame numbers below depend on that count.
    scripted_run r = run("form-date", "=a Enter =01 =5 Tab =3 F10");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The 3 overwrites only the first digit of the preset 22, which gives 32. F10 has no
    // character, so its value is the scan code 44 in the high byte.
    EXPECT_NE(r.output.find("form key=4400 field=2 [01] [32] [2026]"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.beeps(), 3);
    EXPECT_EQ(r.at_key(0).beeps.size(), 1u);
    EXPECT_EQ(r.at_key(1).beeps.size(), 1u);
    // The 5 arrives with both month digits filled. It is refused and does not spill into the day
    // field, which still has its 22 when the 3 is typed.
    EXPECT_EQ(r.at_key(4).beeps.size(), 1u);

    const screen_frame& start = r.at_key(0);
    EXPECT_EQ(start.cells(12, 26, 6), "Month:");
    EXPECT_EQ(start.cells(12, 32, 4), "[12]");
    EXPECT_EQ(start.cells(12, 48, 4), "[22]");
    EXPECT_EQ(start.cells(12, 62, 6), "[2026]");
    // 0x0F is the current field and 0x17 a field that is not current; the checks after Tab expect
    // the two swapped.
    EXPECT_EQ(start.attribute(12, 33), 0x0F);
    EXPECT_EQ(start.attribute(12, 49), 0x17);
    EXPECT_TRUE(start.cursor_shown);
    EXPECT_EQ(start.cursor_row, 12);
    EXPECT_EQ(start.cursor_column, 33);

    const screen_frame& filled = r.at_key(4);  // after "01": cursor on the marker cell
    EXPECT_EQ(filled.cells(12, 32, 4), "[01]");
    EXPECT_EQ(filled.cursor_column, 35);

    // Five typed keys, one of them Enter, plus the Tab itself.
    const screen_frame& next = r.at_key(5 + 1);
    EXPECT_EQ(next.attribute(12, 33), 0x17);
    EXPECT_EQ(next.attribute(12, 49), 0x0F);
    EXPECT_EQ(next.cursor_column, 49);
}

// 26 small and 14 capital letters. No character repeats, so a view that is off by one cannot
// match, and there is no space, which would split the key string. It must stay above seventy,
// which is built from it during static initialisation.
const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
const std::string seventy = forty + "OPQRSTUVWXYZ0123456789!#%&*+-/";

// The description field: (11, 31), width 38, at most 70 characters, with
// "[" "]" as brackets and "<" ">" as continuation markers.
TEST_F(FormTest, LongFieldScrollsWithItsMarkers) {
    scripted_run r = run("form-long", "=" + forty + " Home End F10");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("form key=4400 field=1 [" + forty + "] [12]"), std::string::npos)
        << r.output;

    const screen_frame& start = r.at_key(0);
    // The 40 cells are the left bracket in column 30, the 38 columns of text from 31 to 68 and the
    // right bracket in column 69. Even an empty field shows ">", because its 70 positions reach
    // beyond the view.
    EXPECT_EQ(start.cells(11, 30, 40), "[" + std::string(38, ' ') + ">");

    const screen_frame& typed = r.at_key(40);
    // With 40 characters typed the cursor is at position 40 counted from 0. The view starts at 3,
    // so it holds the last 37 characters and the blank under the cursor, in column 31 + 40 - 3 =
    // 68.
    EXPECT_EQ(typed.cells(11, 30, 40), "<" + forty.substr(3) + " >");
    EXPECT_EQ(typed.cursor_column, 68);
    // After 37 characters the cursor is in column 68, the last one of the view, so nothing has
    // scrolled yet.
    EXPECT_EQ(r.at_key(37).cells(11, 30, 1), "[");
    EXPECT_EQ(r.at_key(38).cells(11, 30, 1), "<");  // 38 typed: the view scrolls

    const screen_frame& home = r.at_key(41);
    EXPECT_EQ(home.cells(11, 30, 40), "[" + forty.substr(0, 38) + ">");
    EXPECT_EQ(home.cursor_column, 31);

    const screen_frame& end = r.at_key(42);
    EXPECT_EQ(end.cells(11, 30, 40), "<" + forty.substr(3) + " >");
    EXPECT_EQ(end.cursor_column, 68);
    EXPECT_EQ(r.beeps(), 0);

    // Left as it was in the attribute of the screen, from the first character.
    EXPECT_EQ(r.last().cells(11, 30, 40), "[" + forty.substr(0, 38) + ">");
    EXPECT_EQ(r.last().attribute(11, 31), 0x17);
}

TEST_F(FormTest, FullFieldShowsTheRightBracketAndRefusesMore) {
    scripted_run r = run("form-long", "=" + seventy + " =x Backspace F10");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const screen_frame& full = r.at_key(70);
    // The view now covers positions 32 to 69, the end of the field, so the right marker changes
    // from ">" to "]". The cursor has no cell left in the view and stands on that bracket, in
    // column 31 + 70 - 32 = 69.
    EXPECT_EQ(full.cells(11, 30, 40), "<" + seventy.substr(32) + "]");
    EXPECT_EQ(full.cursor_column, 69);
    // The frame after 70 keys holds the beep of key 71, the refused x.
    EXPECT_EQ(r.at_key(70).beeps.size(), 1u);
    EXPECT_EQ(r.beeps(), 1);
    // Backspace takes away the 70th character, which shows that the x replaced nothing.
    EXPECT_NE(r.output.find("[" + seventy.substr(0, 69) + "]"), std::string::npos) << r.output;
}

struct edit_case {
    const char* keys;
    const char* result;  // the output line after "form key=4400 "
    int beeps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// edit_case. Without it a failing case would be listed as raw bytes.
void PrintTo(const edit_case& c, std::ostream* os) { *os << c.keys; }

class FieldEditing : public FormTest, public ::testing::WithParamInterface<edit_case> {};

TEST_P(FieldEditing, GivesTheTextAndBeeps) {
    const edit_case& c = GetParam();
    scripted_run r = run("form-long", std::string(c.keys) + " F10");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The added line end makes the comparison cover the rest of the line, so extra text after the
    // last field fails.
    EXPECT_NE(r.output.find(std::string("form key=4400 ") + c.result + "\n"), std::string::npos)
        << c.keys << "\n" << r.output;
    EXPECT_EQ(r.beeps(), c.beeps) << c.keys;
}

// Each case starts with an empty description and the code 12. Right past the end of the
// description pads with spaces, but beeps in the code field. Typing replaces characters until Ins
// switches to inserting, and a second Ins switches back. The code holds five characters: inserting
// 9999 before 12 pushes the 2 out without a beep and leaves 99991, while a sixth typed digit is
// refused. With two fields, both Up and Down from the first lead to the second.
INSTANTIATE_TEST_SUITE_P(
    DescriptionAndCode, FieldEditing,
    ::testing::Values(
        edit_case{"=ab Right Right =c", "field=1 [ab  c] [12]", 0},
        edit_case{"Tab End Right", "field=2 [] [12]", 1},
        edit_case{"Backspace", "field=1 [] [12]", 1},
        edit_case{"Left", "field=1 [] [12]", 0},
        edit_case{"Tab Home Del", "field=2 [] [2]", 0},
        edit_case{"Tab End Backspace", "field=2 [] [1]", 0},
        edit_case{"Tab =9", "field=2 [] [92]", 0},
        edit_case{"Tab Ins =9", "field=2 [] [912]", 0},
        edit_case{"Tab Ins =9999", "field=2 [] [99991]", 0},
        edit_case{"Tab Ins =99999", "field=2 [] [99999]", 0},
        edit_case{"Tab =123456", "field=2 [] [12345]", 1},
        edit_case{"=abc Left Left Backspace", "field=1 [bc] [12]", 0},
        edit_case{"=abc Home Del", "field=1 [bc] [12]", 0},
        edit_case{"=abcd Home Right Ins =X", "field=1 [aXbcd] [12]", 0},
        edit_case{"=abcd Home Right =X", "field=1 [aXcd] [12]", 0},
        edit_case{"=ab Home Ins Ins =X", "field=1 [Xb] [12]", 0},
        edit_case{"Tab =a", "field=2 [] [12]", 1},
        edit_case{"=a F2 Space", "field=1 [a ] [12]", 1},
        edit_case{"Up", "field=2 [] [12]", 0},
        edit_case{"Down Down", "field=1 [] [12]", 0},
        edit_case{"Enter", "field=2 [] [12]", 0},
        edit_case{"Tab BackTab", "field=1 [] [12]", 0}));

TEST_F(FormTest, BackspaceAtTheLeftEdgeOfTheViewKeepsTheSameCharactersVisible) {
    std::string lefts;
    for (int i = 0; i < 37; ++i) {
        lefts += " Left";
    }
    // 40 characters, End and 37 Lefts make 78 keys, and Backspace is the 79th; the frame numbers
    // below follow from this.
    scripted_run r = run("form-long", "=" + forty + " End" + lefts + " Backspace F10");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // After End the view starts at position 4; 37 Lefts reach its left edge.
    const screen_frame& before = r.at_key(78);
    EXPECT_EQ(before.cursor_column, 31);
    EXPECT_EQ(before.cells(11, 30, 39), "<" + forty.substr(3) + " ");
    const screen_frame& after = r.at_key(79);
    EXPECT_EQ(after.cursor_column, 31);
    // Backspace removes the c just left of the view. The view start has to move back by one with
    // the text, or the visible characters would slide under the cursor.
    EXPECT_EQ(after.cells(11, 30, 39), "<" + forty.substr(3) + " ");
    EXPECT_NE(r.output.find("[ab" + forty.substr(3) + "]"), std::string::npos) << r.output;
    EXPECT_EQ(r.beeps(), 0);
}

TEST_F(FormTest, EscEndsTheFormWithItsKey) {
    scripted_run r = run("form-long", "=abc Esc");
    // Esc does not discard what was typed: abc is still in the result.
    EXPECT_NE(r.output.find("form key=001b field=1 [abc] [12]"), std::string::npos) << r.output;
}

// The menu: five choice fields at rows 8 to 16, column 23, width 45.
struct menu_case {
    const char* keys;
    const char* result;
    int beeps;
};

void PrintTo(const menu_case& c, std::ostream* os) { *os << c.keys; }

class MenuKeys : public FormTest, public ::testing::WithParamInterface<menu_case> {};

TEST_P(MenuKeys, EndsOnTheItemThatWasCurrent) {
    const menu_case& c = GetParam();
    scripted_run r = run("menu5", c.keys);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find(c.result), std::string::npos) << c.keys << "\n" << r.output;
    EXPECT_EQ(r.beeps(), c.beeps) << c.keys;
}

// Five items in a ring: Down from the fifth leads to the first, and Up from the first to the
// fifth. Enter ends the menu, whereas in the entry form it moves to the next field. Left and Right
// are silent here, but a letter, Home, Backspace, Del and Ins beep once each, which makes the 5 of
// the last case.
INSTANTIATE_TEST_SUITE_P(
    FiveItems, MenuKeys,
    ::testing::Values(menu_case{"Esc", "menu key=001b field=1", 0},
                      menu_case{"Down Down Down Down Esc", "menu key=001b field=5", 0},
                      menu_case{"Down Down Down Down Down Esc", "menu key=001b field=1", 0},
                      menu_case{"Up F10", "menu key=4400 field=5", 0},
                      menu_case{"Down Enter", "menu key=000d field=2", 0},
                      menu_case{"Tab Tab BackTab F10", "menu key=4400 field=2", 0},
                      menu_case{"Left Right Esc", "menu key=001b field=1", 0},
                      menu_case{"=x Home Backspace Del Ins Esc", "menu key=001b field=1", 5}));

TEST_F(FormTest, MenuEndsLinkedToThemselvesDoNotWrap) {
    // Both Ups stay on item 1; the Downs go to 2, 3, 4 and stay on 4, as does the Tab. Staying put
    // is not a refusal, so no beep is expected.
    scripted_run r = run("menu4", "Up Up Down Down Down Down Tab Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("menu key=001b field=4"), std::string::npos) << r.output;
    EXPECT_EQ(r.at_key(2).attribute(8, 23), 0x0F);
    // Row 16 is where a fifth item would stand; this menu has four.
    EXPECT_EQ(r.last().cells(16, 23, 3), "   ");
    EXPECT_EQ(r.beeps(), 0);
}

TEST_F(FormTest, MenuHighlightsTheCurrentItemWithTheCursorHidden) {
    scripted_run r = run("menu5", "Down Esc");
    ASSERT_EQ(r.exit_code, 0);
    const screen_frame& start = r.at_key(0);
    EXPECT_EQ(start.cells(8, 23, 24), "∙Report Today's Activity");
    EXPECT_EQ(start.attribute(8, 23), 0x0F);
    // Column 67 is the last of the 45 from column 23, so the highlight fills the whole width and
    // not just the text.
    EXPECT_EQ(start.attribute(8, 67), 0x0F);
    EXPECT_EQ(start.attribute(10, 23), 0x17);
    EXPECT_FALSE(start.cursor_shown);
    const screen_frame& down = r.at_key(1);
    EXPECT_EQ(down.attribute(8, 23), 0x17);
    EXPECT_EQ(down.attribute(10, 23), 0x0F);
}

TEST_F(FormTest, FieldNumberZeroDrawsTheFieldsAndReturnsTheNextKey) {
    scripted_run r = run("field0", "F10");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("menu key=4400 field=0"), std::string::npos) << r.output;
    // One frame before F10 and one at the end: a single key was read.
    ASSERT_EQ(r.frames.size(), 2u);
    const screen_frame& f = r.at_key(0);
    EXPECT_FALSE(f.cursor_shown);
    for (int row = 8; row <= 16; row += 2) {
        // No item may carry the highlight 0x0F, since field number 0 makes none current.
        EXPECT_EQ(f.attribute(row, 23), 0x17) << row;
        EXPECT_EQ(f.cells(row, 23, 1), "∙") << row;
    }
}

// A ring of two alternatives at (8, 30), then a file-name field.
TEST_F(FormTest, ChoiceAlternativesReplaceEachOtherInTheChain) {
    // Right, Right, Left goes from Print to Save, back to Print and to Save again, so the run ends
    // with Save as the head. The X replaces only the first character of the name and leaves the
    // colon.
    scripted_run r = run("choice", "Right Right Left Tab =X Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find("choice key=001b field=2 head=[  Save to a File  ] name=[X:] linked=1"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.at_key(0).cells(8, 29, 20), "[ Print the Report ]");
    EXPECT_EQ(r.at_key(1).cells(8, 29, 20), "[  Save to a File  ]");
    EXPECT_EQ(r.at_key(1).attribute(8, 30), 0x0F);
    EXPECT_EQ(r.at_key(2).cells(8, 29, 20), "[ Print the Report ]");
    EXPECT_EQ(r.at_key(4).attribute(8, 30), 0x17);
    EXPECT_EQ(r.beeps(), 0);

    // Two Rights go once round the ring and give back the first alternative.
    scripted_run back = run("choice", "Right Right Esc");
    EXPECT_NE(back.output.find("head=[ Print the Report ]"), std::string::npos) << back.output;
}

}  // namespace
