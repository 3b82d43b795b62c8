/*
 * Runs the program without a terminal: keys come from a text script and the screen goes to a file
 * as text. open_scripted_back_end reads both environment variables, has parse_key_script turn the
 * script into a queue of key values and hands the queue to the back end. Each read_key first
 * records the shared video state as a frame and then takes one key, so a frame shows what the
 * program displayed before it got that key. Time is a counter that display_wait advances, so it
 * does not depend on the speed of the machine.
 */
#include "platform/scripted.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/back_end.h"
#include "platform/break_flag.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/raw_write.h"
#include "platform/video_state.h"

namespace platform {
namespace {

// Appends the code page 437 bytes of a UTF-8 text; false on a character the
// code page lacks.
bool append_typed(const std::string& text, std::vector<std::uint32_t>* keys) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        char32_t ch;
        // The lead byte gives the length of the sequence; whatever matches none of the shorter
        // forms counts as four bytes.
        std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + len > text.size()) {
            return false;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For C3 A9 this gives 3, and the loop makes it 3 * 64 + 0x29 = 0xE9, e
        // acute, which is code 0x82.
        ch = len == 1 ? b : b & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            ch = (ch << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        int code = unicode_to_cp437(ch);
        if (code <= 0) {
            return false;
        }
        keys->push_back(static_cast<std::uint32_t>(code));
        i += len;
    }
    return true;
}

}  // namespace

// Appends to keys without clearing it and stops at the first token it can't read, which it stores
// whole in bad_token. Keys from before that point stay in the vector, so on false the caller
// should drop them. An empty or blank script succeeds and adds nothing.
bool parse_key_script(const std::string& text, std::vector<std::uint32_t>* keys,
                      std::string* bad_token) {
    std::size_t i = 0;
    while (i < text.size()) {
        // The cast matters: isspace is undefined for negative values, which bytes above 0x7F can
        // be where char is signed.
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        // Only blanks were left after the last token.
        if (start == i) {
            break;
        }
        std::string token = text.substr(start, i - start);
        // The rest of the token is typed character by character. White space ends a token, so a
        // blank has to be given as Space; "==" types one equals sign.
        if (token[0] == '=') {
            if (!append_typed(token.substr(1), keys)) {
                *bad_token = token;
                return false;
            }
            continue;
        }
        bool found = false;
        if (token == "Break") {
            keys->push_back(key_break_token);
            continue;
        }
        // Names must match exactly, including case.
        for (const key_name& k : key_names) {
            if (token == k.name) {
                keys->push_back(k.value);
                found = true;
                break;
            }
        }
        if (!found) {
            *bad_token = token;
            return false;
        }
    }
    return true;
}

namespace {

// The virtual clock of a scripted run starts at 08:00 and moves only when
// the program waits.
constexpr auto start_of_day = static_cast<std::uint32_t>(8 * 3600 * ticks_per_second);

// The back end of a scripted run (TOV_KEYS): keys from the script, the
// screen into the TOV_SCREEN file at every key wait and at the exit, a
// virtual clock.
class scripted_back_end final : public back_end {
public:
    scripted_back_end(std::deque<std::uint32_t> keys, FILE* screen_file)
        : script(std::move(keys)), screen_file(screen_file) {}

    // Nothing is drawn on a change: write_frame reads the video state itself when a key is wanted
    // or the run ends.
    void present(const video_state&) override {}
    void present_soon(const video_state&) override {}
    bool has_colours() const override { return true; }
    bool shows_screen() const override { return true; }

    void teletype(unsigned char) override {}
    void keep_teletype() override {}
    bool capture_console_output(int, const void*, std::size_t) override { return false; }

    // No key is ever waiting.
    key_value poll_key() override { return key_none; }

    // Takes the next key; the run ends with 124 when none is left.
    key_value read_key() override {
        // Comes before the check for an empty script, so the screen at which the keys ran out is
        // recorded too.
        write_frame("key-wait");
        if (script.empty()) {
            std::fflush(nullptr);
            std::exit(124);
        }
        std::uint32_t k = script.front();
        script.pop_front();
        // A break is no key: it raises the flag and this call returns key_none. It still uses up
        // one place in the script and one frame.
        if (k == key_break_token) {
            break_pending = 1;
            return key_none;
        }
        return static_cast<key_value>(k);
    }

    void beep(int hz, std::uint32_t ticks) override {
        if (screen_file == nullptr) {
            return;
        }
        std::fprintf(screen_file, "beep %d %u\n", hz, static_cast<unsigned>(ticks));
        std::fflush(screen_file);
    }

    std::uint32_t ticks() override { return tick_count; }

    // The clock wraps at midnight, so ticks() stays below ticks_per_day.
    void display_wait(std::uint32_t n) override { tick_count = (tick_count + n) % ticks_per_day; }

    void ending() override { write_frame("exit"); }
    void close() override {}
    void restore_from_signal() override {}

    // The text goes to standard error, as nobody looks at a terminal; the
    // run ends without taking a key.
    void fault_stop(const char* text, std::size_t length) override { write_all(2, text, length); }

private:
    // Writes one frame: a numbered header, the characters as UTF-8, the attributes and the cursor.
    // Does nothing without a screen file.
    void write_frame(const char* kind) {
        if (screen_file == nullptr) {
            return;
        }
        const video_state& v = video();
        std::string out = "frame " + std::to_string(++frame_number) + " " + kind + "\n";
        for (int row = 0; row < screen_rows; ++row) {
            for (int col = 0; col < screen_columns; ++col) {
                // A cell is two bytes, the character and then its attribute, hence the factor 2
                // here and the + 1 below.
                append_utf8(cp437_to_unicode(v.cells[(row * screen_columns + col) * 2]), &out);
            }
            out += '\n';
        }
        out += "attributes\n";
        static const char hex[] = "0123456789abcdef";
        for (int row = 0; row < screen_rows; ++row) {
            for (int col = 0; col < screen_columns; ++col) {
                std::uint8_t a = v.cells[(row * screen_columns + col) * 2 + 1];
                // High half first, two digits a cell: 0x1F is written as "1f".
                out += hex[a >> 4];
                out += hex[a & 15];
            }
            out += '\n';
        }
        // Positions are written counting from 1, so a stored row 0 appears as 1.
        out += "cursor " + std::to_string(v.cursor_row + 1) + " " +
               std::to_string(v.cursor_column + 1) + (cursor_hidden(v) ? " hidden\n" : " shown\n");
        std::fputs(out.c_str(), screen_file);
        std::fflush(screen_file);
    }

    std::deque<std::uint32_t> script;
    // Null when no screen file was asked for; frames and beeps are then dropped.
    FILE* screen_file;
    int frame_number = 0;
    std::uint32_t tick_count = start_of_day;
};

}  // namespace

// Returns null after a message on standard error if the script has an unknown token or the screen
// file can't be opened. An unset TOV_KEYS counts as an empty script, so the first read_key ends
// the run.
std::unique_ptr<back_end> open_scripted_back_end() {
    std::vector<std::uint32_t> keys;
    std::string bad;
    const char* text = std::getenv("TOV_KEYS");
    if (!parse_key_script(text != nullptr ? text : "", &keys, &bad)) {
        std::fprintf(stderr, "TOV_KEYS: unknown key token \"%s\"\n", bad.c_str());
        return nullptr;
    }
    FILE* screen_file = nullptr;
    const char* path = std::getenv("TOV_SCREEN");
    if (path != nullptr && *path != '\0') {
        // Opened for appending: a later run adds its frames after the earlier ones, and its
        // numbering starts at 1 again.
        screen_file = std::fopen(path, "a");
        if (screen_file == nullptr) {
            std::fprintf(stderr, "TOV_SCREEN: cannot open %s\n", path);
            return nullptr;
        }
    }
    return std::make_unique<scripted_back_end>(std::deque<std::uint32_t>(keys.begin(), keys.end()),
                                               screen_file);
}

}  // namespace platform
