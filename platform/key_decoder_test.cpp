/*
 * Feeds byte strings to decode_key and checks the status, the key and the number of bytes
 * consumed. A table covers the sequences that terminals send; further tests cover input cut short,
 * two keys in one buffer, and bytes that must be refused or skipped. These use the default UTF-8
 * set, while the last test switches the process's LC_CTYPE and decodes with the locale's set. The
 * consumed count matters as much as the key, since a caller finds the next key by it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "tests/support/latin1_locale.h"

namespace {

using platform::decode_key;
using platform::decode_status;
using enum platform::key_value;

// The bytes end at the first NUL, so a case cannot contain one. The key is a plain 16-bit number
// because some cases expect a code page 437 byte, such as 0x82, that has no named key.
struct key_case {
    const char* bytes;
    std::uint16_t key;
    const char* name;
};

// What common terminals send, and the PC key each must give.
const key_case terminal_keys[] = {
    {"\r", key_enter, "Enter"},
    {"\n", key_enter, "Enter as line feed"},
    {"\x7f", key_backspace, "Backspace (DEL)"},
    {"\x08", key_backspace, "Backspace (BS)"},
    {"\t", key_tab, "Tab"},
    {"\x1b[Z", key_shift_tab, "Shift-Tab"},
    {"\x1bOP", key_f1, "F1 (SS3)"},
    {"\x1b[11~", key_f1, "F1 (VT220)"},
    {"\x1b[[A", key_f1, "F1 (Linux console)"},
    {"\x1bOR", key_f3, "F3"},
    {"\x1b[13~", key_f3, "F3 (VT220)"},
    {"\x1bOS", key_f4, "F4"},
    {"\x1b[21~", key_f10, "F10"},
    {"\x1b[24~", key_f12, "F12"},
    {"\x1b[A", key_up, "Up"},
    {"\x1bOA", key_up, "Up (application mode)"},
    {"\x1b[B", key_down, "Down"},
    {"\x1b[D", key_left, "Left"},
    {"\x1b[C", key_right, "Right"},
    {"\x1b[H", key_home, "Home"},
    {"\x1b[1~", key_home, "Home (VT220)"},
    {"\x1b[F", key_end, "End"},
    {"\x1b[4~", key_end, "End (VT220)"},
    {"\x1b[5~", key_pgup, "PgUp"},
    {"\x1b[6~", key_pgdn, "PgDn"},
    {"\x1b[2~", key_ins, "Ins"},
    {"\x1b[3~", key_del, "Del"},
    {"\x1b[1;5H", key_ctrl_home, "Ctrl-Home"},
    {"\x1b[1;5F", key_ctrl_end, "Ctrl-End"},
    {"\x1b[7;5~", key_ctrl_home, "Ctrl-Home (rxvt)"},
    {"a", 'a', "letter"},
    {"\xc3\xa9", 0x82, "e acute in UTF-8"},
    {"\xe2\x95\x90", platform::box_double_horizontal, "double horizontal line"},
};

TEST(KeyDecoder, TerminalSequencesGivePcKeys) {
    for (const key_case& c : terminal_keys) {
        std::string bytes = c.bytes;
        // Input is passed as not complete: a whole sequence must be recognised at once, without
        // waiting for the terminal to go quiet.
        auto d = decode_key(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), false);
        EXPECT_EQ(d.status, decode_status::key) << c.name;
        EXPECT_EQ(d.key, c.key) << c.name;
        EXPECT_EQ(d.used, bytes.size()) << c.name;
    }
}

// The same single byte gives both answers; only the `complete` argument differs.
TEST(KeyDecoder, LoneEscWaitsForSilenceThenAnswers) {
    const std::uint8_t esc[] = {0x1b};
    EXPECT_EQ(decode_key(esc, 1, false).status, decode_status::need_more);
    auto d = decode_key(esc, 1, true);
    EXPECT_EQ(d.status, decode_status::key);
    EXPECT_EQ(d.key, key_esc);
}

// Covers a CSI sequence cut after the bracket, in the first parameter and in the modifier, an SS3
// prefix, and UTF-8 characters lacking their last byte. None may be answered early, or the rest
// would arrive as separate typed characters.
TEST(KeyDecoder, PartialSequencesAskForMore) {
    for (const char* partial : {"\x1b[", "\x1b[1", "\x1b[1;5", "\x1bO", "\xc3", "\xe2\x95"}) {
        std::string bytes = partial;
        auto d = decode_key(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), false);
        EXPECT_EQ(d.status, decode_status::need_more) << bytes.size();
    }
}

TEST(KeyDecoder, TwoKeysInOneBurstDecodeOneAtATime) {
    std::string bytes = "\x1b[Ax";
    auto d = decode_key(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), false);
    EXPECT_EQ(d.key, key_up);
    // Three bytes are used for Up, which leaves the x for the next call.
    EXPECT_EQ(d.used, 3u);
}

TEST(KeyDecoder, CtrlCIsBreakAndForeignCharactersAreRefused) {
    const std::uint8_t ctrl_c[] = {0x03};
    EXPECT_EQ(decode_key(ctrl_c, 1, false).status, decode_status::brk);
    std::string euro = "\xe2\x82\xac";  // not in code page 437
    auto d = decode_key(reinterpret_cast<const std::uint8_t*>(euro.data()), euro.size(), false);
    EXPECT_EQ(d.status, decode_status::refused);
    // The character is skipped whole, so its continuation bytes are not refused again one by one.
    EXPECT_EQ(d.used, 3u);
    // Overlong forms of NUL, Ctrl-C and "A" (the first found by the key
    // decoder's fuzz target, regress_overlong_nul in its corpus).
    for (std::string overlong : {"\xe0\x80\x80", "\xc0\x83", "\xc1\x81"}) {
        // Each form is well built but too long for its value: C1 81 gives (1 << 6) | 1 = 0x41,
        // below the 0x80 where two-byte forms begin.
        d = decode_key(reinterpret_cast<const std::uint8_t*>(overlong.data()), overlong.size(), false);
        EXPECT_EQ(d.status, decode_status::refused) << overlong.size();
        EXPECT_EQ(d.used, overlong.size());
    }
    // 99 is not a known key number, yet the sequence is consumed to its final tilde, so that its
    // digits do not come out as typed characters.
    std::string unknown = "\x1b[99~";
    d = decode_key(reinterpret_cast<const std::uint8_t*>(unknown.data()), unknown.size(), false);
    EXPECT_EQ(d.status, decode_status::ignored);
    EXPECT_EQ(d.used, unknown.size());
}

// A terminal of another character set than UTF-8 types the locale's bytes:
// one byte for an accented letter of ISO 8859-1, none beyond ASCII in "C".
TEST(KeyDecoder, CharactersOfTheLocalesSet) {
    std::string locpath = tovtest::latin1_locale_path();
    if (locpath.empty()) {
        GTEST_SKIP() << "localedef could not build an ISO 8859-1 locale";
    }
    // The key is compared only when a key is expected, so the 0 in the refused rows is not
    // checked.
    struct locale_case {
        const char* locale;
        const char* bytes;
        decode_status status;
        std::uint16_t key;
        std::size_t used;
    };
    // The bytes C3 A9 show that the set is obeyed: as UTF-8 they are one character, but here C3
    // stands alone, is refused, and uses one byte. The Left key row shows that escape sequences do
    // not depend on the set.
    const locale_case cases[] = {
        {tovtest::latin1_locale_name, "\xe9", decode_status::key, 0x82, 1},  // e acute
        {tovtest::latin1_locale_name, "\xfc", decode_status::key, 0x81, 1},  // u umlaut
        {tovtest::latin1_locale_name, "\xa4", decode_status::refused, 0, 1},  // currency sign
        {tovtest::latin1_locale_name, "\xc3\xa9", decode_status::refused, 0, 1},  // not UTF-8 here
        {tovtest::latin1_locale_name, "\x1b[D", decode_status::key, key_left, 3},
        {"C", "\xe9", decode_status::refused, 0, 1},
        {"C", "e", decode_status::key, 'e', 1},
    };
    // glibc looks in LOCPATH when a locale is loaded, so it has to be set before the first
    // setlocale call.
    setenv("LOCPATH", locpath.c_str(), 1);
    for (const locale_case& c : cases) {
        // The locale decoder follows the current LC_CTYPE, so each case selects its locale before
        // decoding.
        ASSERT_NE(std::setlocale(LC_CTYPE, c.locale), nullptr) << c.locale;
        std::string bytes = c.bytes;
        auto d = decode_key(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), false,
                            platform::key_charset::locale);
        EXPECT_EQ(d.status, c.status) << c.locale << " " << bytes;
        EXPECT_EQ(d.used, c.used) << c.locale << " " << bytes;
        if (c.status == decode_status::key) {
            EXPECT_EQ(d.key, c.key) << c.locale << " " << bytes;
        }
    }
    // Both settings belong to the whole process, so they are cleared for the tests that run after
    // this one.
    std::setlocale(LC_CTYPE, "C");
    unsetenv("LOCPATH");
}

}  // namespace
