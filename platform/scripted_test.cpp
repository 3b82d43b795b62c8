/*
 * Checks the key script parser and the code page 437 tables that it and the screen output depend
 * on. The parser tests compare whole key lists and the reported token; the table tests go through
 * the codes one by one and then pin down chosen characters.
 */
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/scripted.h"

namespace {

TEST(KeyScript, TokensAndTypedText) {
    std::vector<std::uint32_t> keys;
    std::string bad;
    // Mixes blanks, a tab and a newline as separators. The typed token gives one key per
    // character, not per byte: C3 A9 becomes the single code 0x82.
    ASSERT_TRUE(platform::parse_key_script("  Enter Esc\tF10 =H:\\A\xc3\xa9 Space Break CtrlEnd\n", &keys, &bad));
    std::vector<std::uint32_t> expected = {platform::key_enter, platform::key_esc, platform::key_f10,
                                           'H', ':', '\\', 'A', 0x82, platform::key_space,
                                           platform::key_break_token, platform::key_ctrl_end};
    EXPECT_EQ(keys, expected);
}

TEST(KeyScript, UnknownTokenIsReported) {
    std::vector<std::uint32_t> keys;
    std::string bad;
    EXPECT_FALSE(platform::parse_key_script("Enter Foo", &keys, &bad));
    EXPECT_EQ(bad, "Foo");
    // The euro sign is well-formed UTF-8 but has no place in code page 437, so typed text fails as
    // an unknown name does.
    EXPECT_FALSE(platform::parse_key_script("=\xe2\x82\xac", &keys, &bad));  // euro sign
}

TEST(CodePage437, EveryCodeRoundTrips) {
    // Starts at 1 because code 0 is shown as a blank, and a blank converts back to 32.
    for (int code = 1; code < 256; ++code) {
        EXPECT_EQ(platform::unicode_to_cp437(platform::cp437_to_unicode(static_cast<std::uint8_t>(code))), code);
    }
    EXPECT_EQ(platform::cp437_to_unicode(0), U' ');
    EXPECT_EQ(platform::cp437_to_unicode(201), U'\u2554');
    EXPECT_EQ(platform::cp437_to_unicode(0x82), U'\u00e9');
}

// Outside UTF-8 every code has a printable ASCII stand-in, and the lines of
// the boxes are drawn by the terminal's line-drawing set.
TEST(CodePage437, StandInsAndLineDrawing) {
    for (int code = 0; code < 256; ++code) {
        char c = platform::cp437_ascii_stand_in(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
        if (code >= 0x20 && code < 0x7F) {
            EXPECT_EQ(c, code);
        }
    }
    // A line of 0 means that the line-drawing set has nothing for the code; otherwise it is the
    // letter that selects the glyph in that set.
    struct glyph {
        std::uint8_t code;
        char stand_in;
        char line;
    };
    const glyph glyphs[] = {
        {0x82, 'e', 0},  // e acute
        {0x9A, 'U', 0},  // U umlaut
        {0xF9, '.', 0},  // the menus' bullet
        {0xFE, '#', 0},  // the square of the option lines
        // Double lines are drawn single.
        {platform::box_double_top_left, '+', 'l'},     {platform::box_single_top_left, '+', 'l'},
        {platform::box_double_top_right, '+', 'k'},    {platform::box_single_top_right, '+', 'k'},
        {platform::box_double_bottom_left, '+', 'm'},  {platform::box_single_bottom_left, '+', 'm'},
        {platform::box_double_bottom_right, '+', 'j'}, {platform::box_single_bottom_right, '+', 'j'},
        {platform::box_double_horizontal, '=', 'q'},   {platform::box_single_horizontal, '-', 'q'},
        {platform::box_double_vertical, '|', 'x'},     {platform::box_single_vertical, '|', 'x'},
        {0xC5, '+', 'n'},  // cross
        {0xB1, '#', 'a'},  // shade
        {0xDB, '#', '0'},  // full block
        {0xDC, '#', 0},    // lower half block: none in the set
    };
    for (const glyph& g : glyphs) {
        // The cast to int makes a failure print the code as a number instead of a character.
        EXPECT_EQ(platform::cp437_ascii_stand_in(g.code), g.stand_in) << int{g.code};
        EXPECT_EQ(platform::cp437_line_drawing(g.code), g.line) << int{g.code};
    }
    // The letter q selects the horizontal line in the set, but as a screen code it is plain text
    // and must not turn into a line.
    EXPECT_EQ(platform::cp437_line_drawing('q'), 0);
}

}  // namespace
