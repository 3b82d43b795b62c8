/*
 * Checks the key script parser and the code page conversion it relies on, comparing exact values
 * so that order and encoding both count.
 */
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/scripted.h"

namespace {

TEST(KeyScript, TokensAndTypedText) {
    std::vector<std::uint32_t> keys;
    std::string bad;
    // The two UTF-8 bytes of é come out as the single key 0x82.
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
    // Decodes to U+20AC, which code page 437 lacks.
    EXPECT_FALSE(platform::parse_key_script("=\xe2\x82\xac", &keys, &bad));  // euro sign
}

TEST(CodePage437, EveryCodeRoundTrips) {
    // Starts at 1 because code 0 is shown as a space, and a space maps back to 32.
    for (int code = 1; code < 256; ++code) {
        EXPECT_EQ(platform::unicode_to_cp437(platform::cp437_to_unicode(static_cast<std::uint8_t>(code))), code);
    }
    EXPECT_EQ(platform::cp437_to_unicode(0), U' ');
    EXPECT_EQ(platform::cp437_to_unicode(201), U'\u2554');
    EXPECT_EQ(platform::cp437_to_unicode(0x82), U'\u00e9');
}

}  // namespace
