/*
 * Checks the key table against a second list of plain numbers, so a changed constant or a renamed
 * script key fails here even when the header still agrees with itself. The other tests follow one
 * path: a key value is split into character code and scan code, the codes are packed into
 * zero-terminated texts, and those texts are searched. The tests share no mutable state.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace platform {
namespace {

struct bios_key {
    const char* script_name;
    key_value key;
    std::uint16_t bios_value;  // as the BIOS keyboard service delivers it
};

// Every named key, with the value the programs expect of it.
const bios_key bios_keys[] = {
    {"Backspace", key_backspace, 8},   {"Tab", key_tab, 9},
    {"Enter", key_enter, 13},          {"Esc", key_esc, 27},
    {"Space", key_space, 32},          {"BackTab", key_shift_tab, 0x0F00},
    {"F1", key_f1, 0x3B00},            {"F2", key_f2, 0x3C00},
    {"F3", key_f3, 0x3D00},            {"F4", key_f4, 0x3E00},
    {"F5", key_f5, 0x3F00},            {"F6", key_f6, 0x4000},
    {"F7", key_f7, 0x4100},            {"F8", key_f8, 0x4200},
    {"F9", key_f9, 0x4300},            {"F10", key_f10, 0x4400},
    {"F11", key_f11, 0x8500},          {"F12", key_f12, 0x8600},
    {"Home", key_home, 0x4700},        {"Up", key_up, 0x4800},
    {"PgUp", key_pgup, 0x4900},        {"Left", key_left, 0x4B00},
    {"Right", key_right, 0x4D00},      {"End", key_end, 0x4F00},
    {"Down", key_down, 0x5000},        {"PgDn", key_pgdn, 0x5100},
    {"Ins", key_ins, 0x5200},          {"Del", key_del, 0x5300},
    {"CtrlEnd", key_ctrl_end, 0x7500}, {"CtrlHome", key_ctrl_home, 0x7700},
};

// The equal sizes and the single match for each name work together: the first shows that the
// header has no extra entry, the second that none is missing or listed twice.
TEST(Keys, NamedKeysHaveTheirBiosValuesAndScriptNames) {
    ASSERT_EQ(std::size(key_names), std::size(bios_keys));
    for (const bios_key& k : bios_keys) {
        EXPECT_EQ(k.key, k.bios_value) << k.script_name;
        int found = 0;
        for (const key_name& n : key_names) {
            if (std::strcmp(n.name, k.script_name) == 0) {
                ++found;
                EXPECT_EQ(n.value, k.key) << k.script_name;
            }
        }
        EXPECT_EQ(found, 1) << k.script_name;
    }
}

TEST(Keys, CharacterAndScanCodes) {
    EXPECT_EQ(key_char(key_enter), 13);
    // 13 has a non-zero low byte, so its scan code reads as 0; F10 is 0x4400, whose low byte is 0,
    // so the high byte 0x44 counts.
    EXPECT_EQ(key_scan(key_enter), 0);
    EXPECT_EQ(key_char(key_f10), 0);
    EXPECT_EQ(key_scan(key_f10), 0x44);
    EXPECT_EQ(scan_key(0x44), key_f10);
}

// Key sets are the texts the lists and forms search: "D" stands for F10,
// "KM" for Left and Right.
TEST(Keys, KeySetsAreTextsOfCodes) {
    EXPECT_EQ(std::string(char_keys<key_enter, key_esc>), "\r\x1b");
    EXPECT_EQ(std::string(scan_keys<key_f10>), "D");
    EXPECT_EQ(std::string(scan_keys<key_left, key_right>), "KM");
    // Codes keep the order of the template arguments: 0x48 is "H", 0x50 "P", and the Ctrl keys
    // 0x77 and 0x75 give the small "w" and "u".
    EXPECT_EQ(std::string(scan_keys<key_up, key_down, key_pgup, key_pgdn, key_home, key_ctrl_home,
                                    key_end, key_ctrl_end, key_ins, key_del>),
              "HPIQGwOuRS");
}

TEST(Keys, MembershipOfKeySets) {
    const char* set = scan_keys<key_left, key_right>;
    EXPECT_TRUE(in_key_set(set, key_scan(key_left)));
    EXPECT_TRUE(in_key_set(set, key_scan(key_right)));
    EXPECT_FALSE(in_key_set(set, key_scan(key_up)));
    EXPECT_FALSE(in_key_set(set, 0));  // the terminating zero is never in a set
    // The low byte of this sum is Left's scan code, so a search that cut the code to a byte would
    // find it; the range check refuses it first.
    EXPECT_FALSE(in_key_set(set, 0x4B + 256));
    EXPECT_FALSE(in_key_set(nullptr, key_scan(key_left)));
    EXPECT_TRUE(in_key_set("\xC8", 0xC8));  // codes above 127 too
}

}  // namespace
}  // namespace platform
