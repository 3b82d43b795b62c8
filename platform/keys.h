// Key values as the BIOS delivers them: the character code for a key that
// has one, else the key's scan code * 256. The one list of named keys that
// the terminal decoder, the key script and the toolkit all use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

enum key_value : std::uint16_t {
    key_none = 0,
    key_backspace = 8,
    key_tab = 9,
    key_enter = 13,
    key_esc = 27,
    key_space = 32,
    key_shift_tab = 0x0F00,
    key_f1 = 0x3B00,
    key_f2 = 0x3C00,
    key_f3 = 0x3D00,
    key_f4 = 0x3E00,
    key_f5 = 0x3F00,
    key_f6 = 0x4000,
    key_f7 = 0x4100,
    key_f8 = 0x4200,
    key_f9 = 0x4300,
    key_f10 = 0x4400,
    key_home = 0x4700,
    key_up = 0x4800,
    key_pgup = 0x4900,
    key_left = 0x4B00,
    key_right = 0x4D00,
    key_end = 0x4F00,
    key_down = 0x5000,
    key_pgdn = 0x5100,
    key_ins = 0x5200,
    key_del = 0x5300,
    key_ctrl_end = 0x7500,
    key_ctrl_home = 0x7700,
    key_f11 = 0x8500,
    key_f12 = 0x8600,
};

// The character code of a key value; 0 for an extended key.
constexpr int key_char(int key) { return key & 0xFF; }
// The scan code of an extended key (0 when the key has a character code).
constexpr int key_scan(int key) { return key_char(key) != 0 ? 0 : (key >> 8) & 0xFF; }
// The key value of a scan code.
constexpr key_value scan_key(int scan) { return static_cast<key_value>((scan & 0xFF) << 8); }

// The names of keys in a key script (TOV_KEYS).
struct key_name {
    const char* name;
    key_value value;
};

inline constexpr key_name key_names[] = {
    {"Enter", key_enter},       {"Esc", key_esc},         {"Tab", key_tab},
    {"BackTab", key_shift_tab}, {"Backspace", key_backspace}, {"Space", key_space},
    {"F1", key_f1},             {"F2", key_f2},           {"F3", key_f3},
    {"F4", key_f4},             {"F5", key_f5},           {"F6", key_f6},
    {"F7", key_f7},             {"F8", key_f8},           {"F9", key_f9},
    {"F10", key_f10},           {"F11", key_f11},         {"F12", key_f12},
    {"Up", key_up},             {"Down", key_down},       {"Left", key_left},
    {"Right", key_right},       {"Home", key_home},       {"End", key_end},
    {"PgUp", key_pgup},         {"PgDn", key_pgdn},       {"Ins", key_ins},
    {"Del", key_del},           {"CtrlHome", key_ctrl_home}, {"CtrlEnd", key_ctrl_end},
};

// A set of keys in the form the lists and forms take: a zero-terminated
// text of character codes (char_keys) or of scan codes (scan_keys).
template <std::size_t N>
struct key_set {
    char codes[N + 1];
    constexpr operator const char*() const { return codes; }
};

// Whether a code (1..255) is in a zero-terminated key set; 0 never is.
constexpr bool in_key_set(const char* set, int code) {
    if (set == nullptr || code <= 0 || code > 255) {
        return false;
    }
    for (const char* p = set; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) == code) {
            return true;
        }
    }
    return false;
}

template <key_value... keys>
consteval key_set<sizeof...(keys)> make_char_keys() {
    static_assert(((key_char(keys) != 0) && ...), "a character key set holds keys with a character code");
    return {{static_cast<char>(key_char(keys))..., '\0'}};
}

template <key_value... keys>
consteval key_set<sizeof...(keys)> make_scan_keys() {
    static_assert(((key_scan(keys) != 0) && ...), "a scan code key set holds extended keys");
    return {{static_cast<char>(key_scan(keys))..., '\0'}};
}

template <key_value... keys>
inline constexpr key_set<sizeof...(keys)> char_keys = make_char_keys<keys...>();

template <key_value... keys>
inline constexpr key_set<sizeof...(keys)> scan_keys = make_scan_keys<keys...>();

}  // namespace platform
