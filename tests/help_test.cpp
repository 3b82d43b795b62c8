// Help screens on F1 in lists and fields, through scripted mode.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_run.h"

namespace {

// Opens help with F1 in lists, entry fields and choice fields and checks what is shown and what
// returns after Esc. A test first writes the help file it needs into the fixture's directory, or
// leaves it out, and then runs the keys against that directory. The helpers turn a frame into text
// or look up a text's position, so that a test can also check the colour there.
class HelpTest : public ::testing::Test {
protected:
    tovtest::scratch_dir scratch{"tovwidgets"};
    std::string dir = scratch.path();
    scripted_run run(const std::string& scenario, const std::string& keys) {
        return run_widgets(scenario, keys, dir);
    }
};

// Compares text only; colours and cursor are left out, so tests that need them check them
// separately.
std::string screen_of(const screen_frame& f) {
    std::string s;
    for (int row = 1; row <= 25; ++row) {
        s += f.row_text(row) + "\n";
    }
    return s;
}

// The row and column where a text first appears on the screen, or {0, 0}.
std::pair<int, int> find_text(const screen_frame& f, const std::string& text) {
    // Searches row by row, so a text that wraps onto a second row is not found.
    for (int row = 1; row <= 25; ++row) {
        std::size_t at = f.row_text(row).find(text);
        if (at != std::string::npos) {
            // Column: count the cells before the match.
            std::u32string cells = decode_utf8(f.row_text(row).substr(0, at));
            // The match offset is in bytes, and a box character takes three in UTF-8. A text after
            // "│ " starts at byte 4 but in column 3.
            return {row, static_cast<int>(cells.size()) + 1};
        }
    }
    // Rows and columns count from 1, so row 0 can only mean not found.
    return {0, 0};
}

TEST_F(HelpTest, ListHelpIsShownUntilEscAndTheListComesBack) {
    write_file(dir + "/LIST.HLP", "$tList Help$tUse the arrow keys.$b[Esc]=Exit Help$b");
    scripted_run r = run("list30", "Down F1 =x Enter Esc Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const screen_frame& help = r.at_key(2);
    auto [row, column] = find_text(help, "List Help");
    ASSERT_NE(row, 0) << screen_of(help);
    EXPECT_EQ(help.attribute(row, column), 0x20);
    // The frame with the help on it gets the beep of the x, and the next one that of Enter;
    // neither key closes the help.
    EXPECT_EQ(r.at_key(2).beeps.size(), 1u);
    EXPECT_EQ(r.at_key(3).beeps.size(), 1u);
    EXPECT_EQ(screen_of(r.at_key(5)), screen_of(r.at_key(1)));
    // screen_of ignores colours, so this confirms that the highlight is still on the second item,
    // where Down had put it.
    EXPECT_EQ(r.at_key(5).attribute(5, 3), 0x07);
    EXPECT_EQ(r.beeps(), 2);
}

TEST_F(HelpTest, MissingListHelpOnlyBeepsHoweverOftenF1IsPressed) {
    std::string keys;
    for (int i = 0; i < 200; ++i) {
        keys += "F1 ";
    }
    // No LIST.HLP is written here. Unlike a field, a list then shows no fallback screen.
    scripted_run r = run("list30", keys + "Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(r.beeps(), 200);
    EXPECT_EQ(screen_of(r.at_key(200)), screen_of(r.at_key(0)));
}

TEST_F(HelpTest, LineEndsAndCtrlZLayOutLikeOneLine) {
    // Has a space wherever the file below breaks a line inside the text, including the one before
    // "$b", so both should lay out alike.
    std::string one_line = "$tList Help$tUse the arrow keys to move and Ins to mark. $b[Esc]=Exit Help$b";
    write_file(dir + "/LIST.HLP", one_line);
    scripted_run plain = run("list30", "F1 Esc Esc");
    // Everything after the Ctrl-Z must be ignored, or the garbage title would change the screen.
    // The "$" also ends the hex escape; a hex digit in its place would be read as part of it.
    write_file(dir + "/LIST.HLP",
               "$tList Help$t\r\nUse the arrow keys\r\nto move and Ins\r\nto mark.\r\n"
               "$b[Esc]=Exit Help$b\r\n\x1a$tgarbage after the end");
    scripted_run lines = run("list30", "F1 Esc Esc");
    ASSERT_EQ(lines.exit_code, 0) << lines.output;
    EXPECT_EQ(lines.output.find("TOVMSG"), std::string::npos) << lines.output;
    EXPECT_EQ(screen_of(lines.at_key(1)), screen_of(plain.at_key(1)));
    // The file breaks the line between "Ins" and "to"; finding them on one row shows that the text
    // was filled anew.
    EXPECT_NE(find_text(lines.at_key(1), "to move and Ins to").first, 0) << screen_of(lines.at_key(1));
}

TEST_F(HelpTest, MissingFieldHelpShowsTheFallbackInErrorColours) {
    scripted_run r = run("form-long", "=ab F1 =x Esc F10");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const screen_frame& fallback = r.at_key(3);
    auto [row, column] = find_text(fallback, "No help");
    ASSERT_NE(row, 0) << screen_of(fallback);
    EXPECT_EQ(fallback.attribute(row, column), 0x4F);
    EXPECT_NE(find_text(fallback, "[Esc]=Exit Help").first, 0);
    EXPECT_FALSE(fallback.cursor_shown);
    EXPECT_EQ(r.at_key(3).beeps.size(), 1u);
    const screen_frame& back = r.at_key(5);
    EXPECT_EQ(screen_of(back), screen_of(r.at_key(2)));
    EXPECT_TRUE(back.cursor_shown);
    // Two characters after column 31: the field takes up again where F1 interrupted it.
    EXPECT_EQ(back.cursor_column, 33);
    EXPECT_NE(r.output.find("form key=4400 field=1 [ab] [12]"), std::string::npos) << r.output;
}

TEST_F(HelpTest, FieldHelpFileIsShownInHelpColours) {
    write_file(dir + "/CODE.HLP", "$tCode$tDigits only.$b[Esc]=Exit Help$b");
    scripted_run r = run("form-long", "Tab F1 Esc F10");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto [row, column] = find_text(r.at_key(2), "Digits only.");
    ASSERT_NE(row, 0) << screen_of(r.at_key(2));
    EXPECT_EQ(r.at_key(2).attribute(row, column), 0x20);
    EXPECT_EQ(r.beeps(), 0);
}

TEST_F(HelpTest, ChoiceFieldFallbackNamesTheHelpFile) {
    scripted_run r = run("choice", "F1 Esc Esc");
    ASSERT_EQ(r.exit_code, 0) << r.output;
    auto [row, column] = find_text(r.at_key(1), "CHOICE.HLP");
    ASSERT_NE(row, 0) << screen_of(r.at_key(1));
    EXPECT_EQ(r.at_key(1).attribute(row, column), 0x4F);
    // Back on the choice field, which is current without a cursor.
    EXPECT_FALSE(r.at_key(2).cursor_shown);
}

}  // namespace
