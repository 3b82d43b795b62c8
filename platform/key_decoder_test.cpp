#include <gtest/gtest.h>

#include <string>

#include "platform/key_decoder.h"

namespace {

using platform::decode_key;
using platform::decode_status;

struct key_case {
    const char* bytes;
    std::uint16_t key;
    const char* name;
};

// What common terminals send, and the PC key each must give.
const key_case terminal_keys[] = {
    {"\r", 13, "Enter"},
    {"\n", 13, "Enter as line feed"},
    {"\x7f", 8, "Backspace (DEL)"},
    {"\x08", 8, "Backspace (BS)"},
    {"\t", 9, "Tab"},
    {"\x1b[Z", 0x0F00, "Shift-Tab"},
    {"\x1bOP", 0x3B00, "F1 (SS3)"},
    {"\x1b[11~", 0x3B00, "F1 (VT220)"},
    {"\x1b[[A", 0x3B00, "F1 (Linux console)"},
    {"\x1bOR", 0x3D00, "F3"},
    {"\x1b[13~", 0x3D00, "F3 (VT220)"},
    {"\x1bOS", 0x3E00, "F4"},
    {"\x1b[21~", 0x4400, "F10"},
    {"\x1b[24~", 0x8600, "F12"},
    {"\x1b[A", 0x4800, "Up"},
    {"\x1bOA", 0x4800, "Up (application mode)"},
    {"\x1b[B", 0x5000, "Down"},
    {"\x1b[D", 0x4B00, "Left"},
    {"\x1b[C", 0x4D00, "Right"},
    {"\x1b[H", 0x4700, "Home"},
    {"\x1b[1~", 0x4700, "Home (VT220)"},
    {"\x1b[F", 0x4F00, "End"},
    {"\x1b[4~", 0x4F00, "End (VT220)"},
    {"\x1b[5~", 0x4900, "PgUp"},
    {"\x1b[6~", 0x5100, "PgDn"},
    {"\x1b[2~", 0x5200, "Ins"},
    {"\x1b[3~", 0x5300, "Del"},
    {"\x1b[1;5H", 0x7700, "Ctrl-Home"},
    {"\x1b[1;5F", 0x7500, "Ctrl-End"},
    {"\x1b[7;5~", 0x7700, "Ctrl-Home (rxvt)"},
    {"a", 'a', "letter"},
    {"\xc3\xa9", 0x82, "e acute in UTF-8"},
    {"\xe2\x95\x90", 205, "double horizontal line"},
};

TEST(KeyDecoder, TerminalSequencesGivePcKeys) {
    for (const key_case& c : terminal_keys) {
        std::string bytes = c.bytes;
        auto d = decode_key(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), false);
        EXPECT_EQ(d.status, decode_status::key) << c.name;
        EXPECT_EQ(d.key, c.key) << c.name;
        EXPECT_EQ(d.used, bytes.size()) << c.name;
    }
}

TEST(KeyDecoder, LoneEscWaitsForSilenceThenAnswers) {
    const std::uint8_t esc[] = {0x1b};
    EXPECT_EQ(decode_key(esc, 1, false).status, decode_status::need_more);
    auto d = decode_key(esc, 1, true);
    EXPECT_EQ(d.status, decode_status::key);
    EXPECT_EQ(d.key, 27);
}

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
    EXPECT_EQ(d.key, 0x4800);
    EXPECT_EQ(d.used, 3u);
}

TEST(KeyDecoder, CtrlCIsBreakAndForeignCharactersAreRefused) {
    const std::uint8_t ctrl_c[] = {0x03};
    EXPECT_EQ(decode_key(ctrl_c, 1, false).status, decode_status::brk);
    std::string euro = "\xe2\x82\xac";  // not in code page 437
    auto d = decode_key(reinterpret_cast<const std::uint8_t*>(euro.data()), euro.size(), false);
    EXPECT_EQ(d.status, decode_status::refused);
    EXPECT_EQ(d.used, 3u);
    // Overlong forms of NUL, Ctrl-C and "A" (the first found by the key
    // decoder's fuzz target, regress_overlong_nul in its corpus).
    for (std::string overlong : {"\xe0\x80\x80", "\xc0\x83", "\xc1\x81"}) {
        d = decode_key(reinterpret_cast<const std::uint8_t*>(overlong.data()), overlong.size(), false);
        EXPECT_EQ(d.status, decode_status::refused) << overlong.size();
        EXPECT_EQ(d.used, overlong.size());
    }
    std::string unknown = "\x1b[99~";
    d = decode_key(reinterpret_cast<const std::uint8_t*>(unknown.data()), unknown.size(), false);
    EXPECT_EQ(d.status, decode_status::ignored);
    EXPECT_EQ(d.used, unknown.size());
}

}  // namespace
