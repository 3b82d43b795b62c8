/*
 * Decodes one key per call from the front of a byte buffer and keeps nothing between calls, so a
 * caller advances by the returned count and passes the rest again. decode_key sorts by the first
 * byte: Esc leads to the escape parser, a few control bytes are answered at once, other ASCII is
 * its own key value, and bytes from 0x80 up go to the UTF-8 or the locale decoder, which both end
 * in the code page 437 lookup. A need_more result consumes nothing: the same bytes must come
 * again, with more behind them or with `complete` set.
 */
#include "platform/key_decoder.h"

#include <cstring>
#include <cwchar>

#include "platform/cp437.h"

namespace platform {
namespace {

// The scan codes of F1 to F10 are consecutive, so n = 3 gives 0x3B + 2 = 0x3D, key_f3; F11 and F12
// lie apart from them and are named.
key_value function_key(int n) {  // 1..12
    if (n <= 10) {
        return scan_key(key_scan(key_f1) + n - 1);
    }
    return n == 11 ? key_f11 : key_f12;
}

// The final letter of "ESC [ ... letter" or "ESC O letter".
key_value letter_key(char c, bool ctrl) {
    switch (c) {
    case 'A': return key_up;
    case 'B': return key_down;
    case 'C': return key_right;
    case 'D': return key_left;
    case 'H': return ctrl ? key_ctrl_home : key_home;
    case 'F': return ctrl ? key_ctrl_end : key_end;
    case 'P': return function_key(1);
    case 'Q': return function_key(2);
    case 'R': return function_key(3);
    case 'S': return function_key(4);
    case 'Z': return key_shift_tab;
    default: return key_none;
    }
}

// "ESC [ n ~" with the VT220 numbering.
key_value tilde_key(int n, bool ctrl) {
    switch (n) {
    case 1: case 7: return ctrl ? key_ctrl_home : key_home;
    case 2: return key_ins;
    case 3: return key_del;
    case 4: case 8: return ctrl ? key_ctrl_end : key_end;
    case 5: return key_pgup;
    case 6: return key_pgdn;
    // The numbering skips 16 and 22, so the offset grows by one after each gap: 15 is F5, 17 is
    // F6, 21 is F10 and 23 is F11.
    case 11: case 12: case 13: case 14: case 15: return function_key(n - 10);
    case 17: case 18: case 19: case 20: case 21: return function_key(n - 11);
    case 23: case 24: return function_key(n - 12);
    default: return key_none;
    }
}

decoded_key make(decode_status status, std::size_t used, key_value key = key_none) {
    return decoded_key{status, used, key};
}

// Needs b[0] to be Esc and n at least 1. A lone Esc, or Esc O with nothing after it, becomes the
// Esc key once input is complete; only the Esc is used, so the O is decoded next as a letter.
decoded_key decode_escape(const std::uint8_t* b, std::size_t n, bool complete) {
    if (n == 1) {
        return complete ? make(decode_status::key, 1, key_esc)
                        : make(decode_status::need_more, 0);
    }
    if (b[1] == 'O') {  // SS3: application cursor keys and F1-F4
        if (n < 3) {
            return complete ? make(decode_status::key, 1, key_esc)
                            : make(decode_status::need_more, 0);
        }
        key_value k = letter_key(static_cast<char>(b[2]), false);
        return k ? make(decode_status::key, 3, k) : make(decode_status::ignored, 3);
    }
    if (b[1] != '[') {  // Alt+key arrives as Esc and the key: give the Esc
        return make(decode_status::key, 1, key_esc);
    }
    // CSI: ESC [ parameters final. The Linux console sends F1-F5 as ESC [ [ A-E.
    if (n >= 3 && b[2] == '[') {
        if (n < 4) {
            return complete ? make(decode_status::ignored, 3) : make(decode_status::need_more, 0);
        }
        if (b[3] >= 'A' && b[3] <= 'E') {
            return make(decode_status::key, 4, function_key(b[3] - 'A' + 1));
        }
        return make(decode_status::ignored, 4);
    }
    int params[4] = {0, 0, 0, 0};
    int count = 0;
    std::size_t i = 2;
    for (; i < n; ++i) {
        std::uint8_t c = b[i];
        if (c >= '0' && c <= '9') {
            if (count == 0) {
                count = 1;
            }
            // The count test keeps the index inside the array, and the value test stops growth at
            // four digits, so a long run of digits cannot overflow. Surplus parameters are passed
            // over.
            if (count <= 4 && params[count - 1] < 1000) {
                params[count - 1] = params[count - 1] * 10 + (c - '0');
            }
        } else if (c == ';') {
            // A leading semicolon means the first parameter was left out: it stays 0 and the
            // digits that follow belong to the second.
            count = count == 0 ? 2 : count + 1;
        } else if (c >= 0x40 && c <= 0x7E) {
            break;
        } else if (c < 0x20 || c > 0x7E) {
            // The byte that breaks the sequence is not consumed: in ESC [ 1 CR, i is 3 and the CR
            // is decoded next as Enter.
            return make(decode_status::ignored, i);
        }
    }
    if (i >= n) {
        // The length limit ends a sequence that never reaches its final byte, which would
        // otherwise ask for more without end.
        if (complete || n > 32) {
            return make(decode_status::ignored, n);
        }
        return make(decode_status::need_more, 0);
    }
    // A modifier parameter of 5 (Ctrl) distinguishes Ctrl-Home and Ctrl-End.
    bool ctrl = count >= 2 && (params[1] == 5 || params[1] == 6);
    char final_char = static_cast<char>(b[i]);
    // Ctrl changes only Home and End; ESC [ 1 ; 5 A is still plain Up.
    key_value k = final_char == '~' ? tilde_key(params[0], ctrl) : letter_key(final_char, ctrl);
    return k ? make(decode_status::key, i + 1, k) : make(decode_status::ignored, i + 1);
}

// The key of a character: its code page 437 byte, refused when it has none.
decoded_key cp437_key(char32_t ch, std::size_t used) {
    int code = unicode_to_cp437(ch);
    if (code < 0) {
        return make(decode_status::refused, used);
    }
    return make(decode_status::key, used, static_cast<key_value>(code));
}

decoded_key decode_utf8(const std::uint8_t* b, std::size_t n) {
    std::size_t len = (b[0] & 0xE0) == 0xC0 ? 2 : (b[0] & 0xF0) == 0xE0 ? 3 : (b[0] & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0) {
        return make(decode_status::refused, 1);
    }
    // This decoder is not told whether input is complete, so a cut character asks for more even
    // then, and the caller has to drop a byte to get on.
    if (n < len) {
        return make(decode_status::need_more, 0);
    }
    // The mask keeps the payload bits of the lead byte. For E2 95 90 it leaves 2; the next bytes
    // make that 0x95 and then 0x2550.
    char32_t ch = b[0] & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if ((b[i] & 0xC0) != 0x80) {
            return make(decode_status::refused, i);
        }
        ch = (ch << 6) | (b[i] & 0x3F);
    }
    // An overlong form is no character: it would let the bytes C0 80 pass as
    // a NUL key, which reads as no key at all, and C0 83 as a Ctrl-C that is
    // not Break.
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < shortest[len]) {
        return make(decode_status::refused, len);
    }
    return cp437_key(ch, len);
}

// A character of the locale's set, whatever its length there.
decoded_key decode_locale(const std::uint8_t* b, std::size_t n, bool complete) {
    // The state starts fresh because each call sees the character from its first byte again.
    std::mbstate_t state{};
    wchar_t ch = 0;
    std::size_t len = std::mbrtowc(&ch, reinterpret_cast<const char*>(b), n, &state);
    if (len == static_cast<std::size_t>(-2)) {
        return complete ? make(decode_status::refused, n) : make(decode_status::need_more, 0);
    }
    // After an invalid byte the length is unknown, so one byte is skipped and decoding resumes at
    // the next.
    if (len == static_cast<std::size_t>(-1) || len == 0) {
        return make(decode_status::refused, 1);
    }
    return cp437_key(static_cast<char32_t>(ch), len);
}

}  // namespace

decoded_key decode_key(const std::uint8_t* bytes, std::size_t count, bool complete,
                       key_charset set) {
    if (count == 0) {
        return make(decode_status::need_more, 0);
    }
    std::uint8_t c = bytes[0];
    switch (c) {
    case 0x1B: return decode_escape(bytes, count, complete);
    case 0x03: return make(decode_status::brk, 1);
    case 0x7F: case 0x08: return make(decode_status::key, 1, key_backspace);
    case 0x0D: case 0x0A: return make(decode_status::key, 1, key_enter);
    case 0x00: return make(decode_status::ignored, 1);
    default: break;
    }
    // Tab, Space and the remaining control codes pass here too, as their key values equal their
    // character codes.
    if (c < 0x80) {
        return make(decode_status::key, 1, static_cast<key_value>(c));
    }
    return set == key_charset::utf8 ? decode_utf8(bytes, count) : decode_locale(bytes, count, complete);
}

}  // namespace platform
