/*
 * Turns marked-up message text into the line records of a box, and separately into one plain line.
 * The tokenizer splits the text into words and commands; the parser runs over it twice with the
 * same grammar, first to measure and then to fill the records. message_width_limit sits between
 * the passes, because the second one cannot wrap words before the width is known. Lines to be
 * centred are marked with column 0 and get their real column last, when the final box width is
 * known. Markup errors are collected and do not stop the layout.
 */
#include "toolkit/message_layout.h"

#include <cmath>
#include <cstring>

#include "platform/ascii.h"
#include "toolkit/message.h"

namespace toolkit {

namespace {

enum class token { word, title, bottom, centre, newline, reserved, unknown, end };

constexpr int max_word = 40;

// Reads up to length or the first zero byte, whichever comes first. A word ends at a blank or at
// the escape character, so "ERROR$tLog" gives a word, a command and a word.
struct tokenizer {
    const char* text;
    std::size_t length;
    char escape;
    std::size_t pos = 0;
    char word[max_word + 1];
    int word_length = 0;
    std::size_t word_start = 0;  // where the whole word starts in the text

    bool at_end() const { return pos >= length || text[pos] == '\0'; }

    static bool separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    token next() {
        while (!at_end() && separator(text[pos])) {
            ++pos;
        }
        if (at_end()) {
            return token::end;
        }
        if (text[pos] == escape) {
            std::size_t at = pos + 1;
            // An escape as the last character has no letter after it and comes out as unknown,
            // without a read past the text.
            const char c = platform::ascii_upper(at < length ? text[at] : '\0');
            token t = c == 'T' ? token::title : c == 'B' ? token::bottom : c == 'C' ? token::centre
                    : c == 'N' ? token::newline : c == 'H' ? token::reserved : token::unknown;
            // An unknown command is not consumed: another call would return it again, so callers
            // have to stop on it.
            if (t != token::unknown) {
                pos = at + 1;
            }
            return t;
        }
        word_length = 0;
        word_start = pos;
        while (!at_end() && !separator(text[pos]) && text[pos] != escape) {
            // Characters past the fortieth are dropped from word, but pos still runs over them.
            // The rest therefore does not turn into a second word, and word_start to pos still
            // spans the whole word.
            if (word_length < max_word) {
                word[word_length++] = text[pos];
            }
            ++pos;
        }
        word[word_length] = '\0';
        return token::word;
    }
};

// While measuring is true, lines is null and the sizes go to out->measure; line() and the methods
// that use it belong to the layout pass.
struct parser {
    tokenizer tk;
    bool measuring;
    message_layout* out;
    message_line* lines = nullptr;
    int current = 0;  // index of the current line record
    token tok = token::end;

    void error(const char* message) { out->errors.emplace_back(message); }

    message_line& line() { return lines[current]; }

    // The line counter moves on; records beyond the last stay unused.
    void next_line() {
        // current stops at the last record while line_count goes on counting, so later words still
        // have a valid record to go to. layout_message cuts the count back afterwards.
        if (current < static_cast<int>(message_line_count) - 1) {
            ++current;
        }
        ++out->line_count;
    }

    void finish_line() {
        const message_line& l = line();
        int len = l.length;
        if (len > out->box_width) {
            // The blank that append_word leaves after a word does not widen the box: a line of 16
            // ending in a blank needs 15.
            out->box_width = len - (len > 0 && l.text[len - 1] == ' ' ? 1 : 0);
        }
        next_line();
    }

    void append_word() {
        // The limit is at least the longest measured word, so a word that does not fit here does
        // fit on a fresh line.
        if (line().length + tk.word_length > out->width_limit) {
            finish_line();
        }
        message_line& l = line();
        int room = static_cast<int>(message_text_width) - l.length;
        // Once the last record is in use, finish_line gives no fresh line and room can shrink to
        // 0. Clipping to it keeps the copy inside the record's 72 characters.
        int n = tk.word_length < room ? tk.word_length : room;
        std::memcpy(l.text + l.length, tk.word, static_cast<std::size_t>(n));
        l.length = static_cast<std::uint8_t>(l.length + n);
        if (l.length < out->width_limit && l.length < message_text_width) {
            l.text[l.length] = ' ';
            ++l.length;
        }
    }

    // A word of a framing part (title or bottom line).
    void framing_word(int* length) {
        if (measuring) {
            *length += tk.word_length + 1;
            note_word_length();
        } else {
            append_word();
        }
    }

    void body_word() {
        if (measuring) {
            out->measure.body_size += tk.word_length + 1;
            note_word_length();
        } else {
            append_word();
        }
    }

    void note_word_length() {
        if (tk.word_length > out->measure.minimum_width) {
            out->measure.minimum_width = tk.word_length;
        }
    }

    // Words of a framing part or centred block up to its closing command.
    // Returns whether the closing command came.
    template <typename Word>
    bool words_until(token closing, Word on_word) {
        tok = tk.next();
        while (tok == token::word || tok == token::reserved) {
            if (tok == token::word) {
                on_word();
            }
            tok = tk.next();
        }
        // On failure tok keeps the token that broke the block off, and run carries on from it.
        if (tok != closing) {
            return false;
        }
        tok = tk.next();
        return true;
    }

    void run() {
        message_measure& m = out->measure;
        tok = tk.next();
        if (tok == token::title) {
            int length = 0;
            if (measuring) {
                ++m.framing_parts;
            }
            if (!words_until(token::title, [&] { framing_word(&length); })) {
                error("TOVMSG: $T expected");
            }
            if (measuring) {
                // Each word was counted with a blank after it, and the last one has none: "FILE
                // ERROR" adds 5 + 6 and gives 10.
                m.title_length = length > 0 ? length - 1 : 0;
            } else {
                line().column = 0;
                finish_line();
            }
        }
        if (!measuring) {
            next_line();  // the empty line before the body
        }
        if (tok != token::word && tok != token::newline && tok != token::centre &&
            tok != token::reserved) {
            error("TOVMSG: body missing");
        }
        while (tok == token::word || tok == token::newline || tok == token::centre ||
               tok == token::reserved) {
            if (tok == token::word) {
                body_word();
                tok = tk.next();
            } else if (tok == token::newline) {
                if (measuring) {
                    ++m.breaks;
                } else {
                    finish_line();
                }
                tok = tk.next();
            } else if (tok == token::centre) {
                // Ends the line before the block even if it is empty, so a block at the very start
                // of the body leaves an empty line above it.
                if (!measuring) {
                    finish_line();
                }
                bool closed = words_until(token::centre, [&] { body_word(); });
                if (!closed) {
                    error("TOVMSG: $C expected");
                }
                if (measuring) {
                    m.breaks += closed ? 1 : 0;
                } else {
                    // Marks the record in use now; if the block wrapped, its earlier lines keep
                    // column 1 and stay at the left.
                    line().column = 0;
                    finish_line();
                }
            } else {
                tok = tk.next();
            }
        }
        if (!measuring) {
            // This also steps to the record below the body. Without a bottom line it stays empty
            // as the last row inside the box.
            finish_line();
        }
        if (tok == token::bottom) {
            int length = 0;
            if (measuring) {
                ++m.framing_parts;
            } else {
                next_line();  // the empty line before the bottom line
                // The bottom record is already counted and its width was taken from bottom_length
                // before this pass, so no finish_line follows it.
                line().column = 0;
            }
            if (!words_until(token::bottom, [&] { framing_word(&length); })) {
                error("TOVMSG: $B expected");
            }
            if (measuring) {
                m.bottom_length = length > 0 ? length - 1 : 0;
            }
        }
        if (tok != token::end) {
            error("TOVMSG: some strange ending!");
        }
    }
};

void centre_lines(message_line* lines, int count, int box_width) {
    for (int i = 0; i < count && i < static_cast<int>(message_line_count); ++i) {
        message_line& l = lines[i];
        if (l.column != 0) {
            continue;
        }
        if (l.length < box_width) {
            if (l.length > 0 && l.text[l.length - 1] == ' ') {
                --l.length;
            }
            // Columns count from 1. "FILE ERROR" in a box 18 wide starts at (18 - 10) / 2 + 1 = 5.
            l.column = static_cast<std::uint8_t>((box_width - l.length) / 2 + 1);
        } else {
            l.column = 1;
        }
    }
}

}  // namespace

// Picks a width that keeps the whole box near the ratio phi. h is the positive root of 2 * phi * h
// * h + b * h = body_size, which makes w + 8 equal phi * (2 * h + l + 8) before rounding. A body
// of 30 with two framing parts gives h of about 1.75 and 30 / 1.75, or 17.1, rounded up to 18.
int message_width_limit(const message_measure& m) {
    const double phi = 1.6180515;
    double l = 2.0 * m.framing_parts + 1.5 * m.breaks;
    double b = phi * (8.0 + l) - 8.0;
    int w = 0;
    // With an empty body h would be 0 and the division below 0 / 0.
    if (m.body_size > 0) {
        double h = (std::sqrt(b * b + 8.0 * phi * m.body_size) - b) / (4.0 * phi);
        w = static_cast<int>(m.body_size / h + 0.9999027);
    }
    int limit = w;
    for (int v : {m.title_length, m.bottom_length, m.minimum_width}) {
        if (v > limit) {
            limit = v;
        }
    }
    return limit;
}

message_layout layout_message(const char* text, std::size_t length, char escape,
                              std::uint8_t* work_area) {
    message_layout result;
    parser measure{{text, length, escape}, true, &result};
    measure.run();
    result.width_limit = message_width_limit(result.measure);
    if (result.width_limit > static_cast<int>(message_text_width)) {
        result.width_limit = static_cast<int>(message_text_width);
    }

    message_line* lines = message_lines(work_area);
    for (std::size_t i = 0; i < message_line_count; ++i) {
        // The buffer may still hold an earlier box. Column 1 is the place of an ordinary line, as
        // opposed to 0 for one to be centred.
        lines[i].column = 1;
        lines[i].length = 0;
    }
    const message_measure& m = result.measure;
    // Starts from the parts that must fit; finish_line widens it to the longest line really made,
    // which can be shorter than width_limit.
    result.box_width = m.minimum_width;
    if (m.title_length > result.box_width) result.box_width = m.title_length;
    if (m.bottom_length > result.box_width) result.box_width = m.bottom_length;
    if (result.box_width > static_cast<int>(message_text_width)) {
        result.box_width = static_cast<int>(message_text_width);
    }
    // The first record is open from the start, so it counts before next_line is called.
    result.line_count = 1;
    parser layout{{text, length, escape}, false, &result, lines};
    layout.run();
    if (result.line_count > static_cast<int>(message_line_count)) {
        result.line_count = static_cast<int>(message_line_count);
    }
    centre_lines(lines, result.line_count, result.box_width);
    return result;
}

std::string message_plain_line(const char* text, std::size_t length, char escape) {
    tokenizer tk{text, length, escape};
    std::string title, body;
    bool in_title = false, in_bottom = false;
    // An unrecognised command ends what the box shows, and the line too.
    for (token t = tk.next(); t != token::end && t != token::unknown; t = tk.next()) {
        if (t == token::title) in_title = !in_title;
        if (t == token::bottom) in_bottom = !in_bottom;
        if (t != token::word || in_bottom) continue;
        std::string& part = in_title ? title : body;
        if (!part.empty()) part += ' ';
        // Takes the word from the text, not from tk.word, which is cut at forty characters.
        part.append(text + tk.word_start, tk.pos - tk.word_start);
    }
    if (title.empty() || body.empty()) return title + body;
    // A title that ends in a colon already gets just the blank.
    return title + (title.back() == ':' ? " " : ": ") + body;
}

}  // namespace toolkit
