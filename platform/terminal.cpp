// The only place that includes curses. The platform headers come first:
// term.h defines the terminfo capability names (key_up, key_f1...) as macros.
#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "platform/break_flag.h"
#include "platform/raw_write.h"
#include "platform/terminal.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cwchar>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

int tty_fd = -1;
// A stream over a duplicate of tty_fd, for curses; closing it leaves tty_fd open.
FILE* tty_file = nullptr;
SCREEN* term_screen = nullptr;
termios saved_termios{};
bool open_now = false;
bool colours = false;
bool sixteen_colours = false;
volatile std::sig_atomic_t resized = 0;

// What the terminal shows now, to send only the changed cells.
std::uint8_t shown[screen_rows * screen_columns * 2];
bool shown_valid = false;
bool too_small = false;

// The reset strings, copied at open time for the signal path.
char reset_sequence[256];
std::size_t reset_length = 0;

// The cursor style last sent (2 block, 4 underline), 0 none, through the
// terminfo string that sets it (Ss), null when the terminal has none.
int cursor_style = 0;
const char* set_style = nullptr;

// The character set of the locale: UTF-8, or another in which each code
// shows as its character where the set has it (in_locale), through the
// line-drawing set where it is a line, else as its ASCII stand-in; in
// narrow_byte the one byte that shows it outside the screen.
bool utf8 = true;
bool in_locale[256];
char narrow_byte[256];

// Bytes read but not yet decoded; an unfinished escape sequence stays here until the rest arrives
// or is given up.
std::uint8_t pending[64];
std::size_t pending_count = 0;

void on_winch(int) { resized = 1; }

// A terminfo string capability, null when the terminal has none.
const char* capability(const char* name) {
    char* cap = tigetstr(const_cast<char*>(name));
    if (cap == nullptr || cap == reinterpret_cast<char*>(-1) || *cap == '\0') {
        return nullptr;
    }
    return cap;
}

void append_cap(const char* name) {
    const char* cap = capability(name);
    if (cap == nullptr) {
        return;
    }
    std::size_t n = std::strlen(cap);
    if (reset_length + n < sizeof reset_sequence) {
        std::memcpy(reset_sequence + reset_length, cap, n);
        reset_length += n;
    }
}

// PC colour order (blue = 1) to curses order (red = 1).
short curses_colour(int pc) {
    static const short map[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    // Bit 3 selects the bright half: PC 12 (bright red) gives COLOR_RED 1 + 8 = 9, and PC 1 (blue)
    // gives 4.
    return static_cast<short>(map[pc & 7] + ((pc & 8) != 0 ? 8 : 0));
}

// Pair 0 is the terminal's own light grey on black, so the pair number is
// chosen to make light grey (7) on black pair 0.
short pair_of(int fg, int bg) {
    // Background 1 with foreground 14 gives 1 * 16 + (14 ^ 7) = 25 here; with eight colours the
    // bright bit is dropped, giving 8 + (6 ^ 7) = 9, and cell_rendition adds bold instead.
    if (sixteen_colours) {
        return static_cast<short>(bg * 16 + (fg ^ 7));
    }
    return static_cast<short>(bg * 8 + ((fg & 7) ^ 7));
}

void init_pairs() {
    int fg_count = sixteen_colours ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < fg_count; ++fg) {
            short p = pair_of(fg, bg);
            // Pair 0 stays as the terminal has it, and cell_rendition falls back to it for numbers
            // past COLOR_PAIRS.
            if (p != 0 && p < COLOR_PAIRS) {
                init_pair(p, curses_colour(fg), curses_colour(bg));
            }
        }
    }
}

void cell_rendition(std::uint8_t attribute, bool mono, attr_t* attrs, short* pair) {
    *attrs = A_NORMAL;
    *pair = 0;
    if ((attribute & 0x80) != 0) {
        *attrs |= A_BLINK;
    }
    if (mono || !colours) {
        // The monochrome adapter: foreground 1 underlines, bit 3 brightens,
        // background 7 with foreground 0 is reverse video.
        int fg = attribute & 0x07;
        int bg = (attribute >> 4) & 0x07;
        // 0x70 is reversed, 0x00 invisible and 0x01 underlined; 0x09 is underlined and bold. The
        // pair stays 0.
        if (bg == 7 && fg == 0) {
            *attrs |= A_REVERSE;
        } else if (fg == 0 && bg == 0) {
            *attrs |= A_INVIS;
        } else if (fg == 1) {
            *attrs |= A_UNDERLINE;
        }
        if ((attribute & 0x08) != 0) {
            *attrs |= A_BOLD;
        }
        return;
    }
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x07;
    if (!sixteen_colours && (fg & 8) != 0) {
        *attrs |= A_BOLD;
    }
    short p = pair_of(fg, bg);
    *pair = p < COLOR_PAIRS ? p : 0;
}

void choose_character_set() {
    const char* codeset = nl_langinfo(CODESET);
    utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    for (int code = 0; code < 256; ++code) {
        auto c = static_cast<std::uint8_t>(code);
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(cp437_to_unicode(c)), &state);
        in_locale[code] = n != static_cast<std::size_t>(-1) && (code >= 0x20 || code == 0);
        narrow_byte[code] = in_locale[code] && n == 1 ? bytes[0] : cp437_ascii_stand_in(c);
    }
}

// NO_COLOR set and not empty asks for no colours, as on a terminal that has
// none.
bool colours_wanted() {
    const char* no_colour = std::getenv("NO_COLOR");
    return no_colour == nullptr || *no_colour == '\0';
}

// One cell outside a UTF-8 locale.
void put_narrow_cell(int row, int col, std::uint8_t code, attr_t attrs, short pair) {
    if (char letter = cp437_line_drawing(code)) {
        mvaddch(row, col, NCURSES_ACS(letter) | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
        return;
    }
    wchar_t wch[2] = {in_locale[code] ? static_cast<wchar_t>(cp437_to_unicode(code))
                                      : static_cast<wchar_t>(cp437_ascii_stand_in(code)),
                      0};
    cchar_t cc;
    setcchar(&cc, wch, attrs, pair, nullptr);
    mvadd_wch(row, col, &cc);
}

// The alternate screen gives the shell's screen back by itself; without one
// the last frame is cleared, and ending the screen leaves the cursor on the
// last row.
void clear_without_alternate_screen() {
    if (capability("smcup") == nullptr) {
        erase();
        refresh();
    }
}

// Gives curses the real size; if that cannot be had, or is zero, curses keeps the size it has.
// Either way the copy in shown is discarded and clearok makes the next refresh repaint the whole
// screen.
void update_size() {
    winsize ws{};
    if (ioctl(tty_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        resize_term(ws.ws_row, ws.ws_col);
    }
    shown_valid = false;
    clearok(stdscr, TRUE);
}

void show_enlarge_request() {
    erase();
    const std::string request[] = {
        "The screen needs 80 columns",
        "and 25 rows; this terminal",
        "has " + std::to_string(COLS) + " columns and " + std::to_string(LINES) + " rows.",
        "Please enlarge it.",
    };
    int row = 0;
    for (const std::string& line : request) {
        mvaddnstr(row++, 0, line.c_str(), COLS);
    }
    refresh();
}

// Waits up to timeout_ms and appends what came to pending. False covers silence, end of file, an
// error and a poll interrupted by a signal, so a waiting caller can look at resized again.
bool read_bytes(int timeout_ms) {
    pollfd p{tty_fd, POLLIN, 0};
    int r = poll(&p, 1, timeout_ms);
    if (r <= 0) {
        return false;
    }
    ssize_t n = read(tty_fd, pending + pending_count, sizeof pending - pending_count);
    if (n <= 0) {
        return false;
    }
    pending_count += static_cast<std::size_t>(n);
    return true;
}

void drop_pending(std::size_t n) {
    if (n > pending_count) {
        n = pending_count;
    }
    std::memmove(pending, pending + n, pending_count - n);
    pending_count -= n;
}

}  // namespace

bool terminal_open() {
    if (open_now) {
        return true;
    }
    tty_fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty_fd < 0) {
        return false;
    }
    if (tcgetattr(tty_fd, &saved_termios) != 0) {
        close(tty_fd);
        tty_fd = -1;
        return false;
    }
    tty_file = fdopen(dup(tty_fd), "r+");
    if (tty_file == nullptr) {
        close(tty_fd);
        tty_fd = -1;
        return false;
    }
    const char* term = std::getenv("TERM");
    term_screen = newterm(term != nullptr && *term != '\0' ? term : "xterm", tty_file, tty_file);
    if (term_screen == nullptr) {
        term_screen = newterm("xterm", tty_file, tty_file);
    }
    if (term_screen == nullptr) {
        std::fclose(tty_file);
        close(tty_fd);
        tty_fd = -1;
        return false;
    }
    set_term(term_screen);
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE);
    intrflush(stdscr, FALSE);
    choose_character_set();
    colours = has_colors() && colours_wanted();
    if (colours) {
        start_color();
        sixteen_colours = COLORS >= 16 && COLOR_PAIRS >= 128;
        init_pairs();
    }
    // Cursor shapes only where terminfo says the terminal takes them.
    set_style = capability("Ss");
    cursor_style = 0;
    reset_length = 0;
    if (set_style != nullptr) {
        append_cap("Se");
    }
    append_cap("sgr0");
    append_cap("cnorm");
    append_cap("rmcup");
    struct sigaction sa {};
    sa.sa_handler = on_winch;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGWINCH, &sa, nullptr);
    open_now = true;
    shown_valid = false;
    update_size();
    return true;
}

void terminal_close() {
    if (!open_now) {
        return;
    }
    open_now = false;
    if (cursor_style != 0) {
        if (const char* reset_style = capability("Se")) {
            write_all(tty_fd, reset_style, std::strlen(reset_style));
        }
        cursor_style = 0;
    }
    clear_without_alternate_screen();
    endwin();
    delscreen(term_screen);
    term_screen = nullptr;
    tcsetattr(tty_fd, TCSAFLUSH, &saved_termios);
    std::fclose(tty_file);
    tty_file = nullptr;
    close(tty_fd);
    tty_fd = -1;
}

void terminal_restore_from_signal() {
    if (!open_now || tty_fd < 0) {
        return;
    }
    if (reset_length > 0) {
        ssize_t ignored = write(tty_fd, reset_sequence, reset_length);
        (void)ignored;
    }
    tcsetattr(tty_fd, TCSAFLUSH, &saved_termios);
}

void terminal_fault_stop(const char* text, std::size_t length) {
    if (!open_now || tty_fd < 0) {
        return;
    }
    if (reset_length > 0) {
        write_all(tty_fd, reset_sequence, reset_length);
    }
    for (std::size_t i = 0; i < length; ++i) {
        char bytes[4];
        auto c = static_cast<std::uint8_t>(text[i]);
        if (c == '\n') {
            write_all(tty_fd, "\r\n", 2);
        } else if (utf8) {
            write_all(tty_fd, bytes, encode_utf8(cp437_to_unicode(c), bytes));
        } else {
            write_all(tty_fd, &narrow_byte[c], 1);
        }
    }
    // One key, unechoed; keys typed before the message are dropped.
    termios key_wait = saved_termios;
    key_wait.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    key_wait.c_cc[VMIN] = 1;
    key_wait.c_cc[VTIME] = 0;
    tcsetattr(tty_fd, TCSAFLUSH, &key_wait);
    char key = 0;
    ssize_t ignored = read(tty_fd, &key, 1);
    (void)ignored;
    tcsetattr(tty_fd, TCSAFLUSH, &saved_termios);
}

bool terminal_has_colours() { return colours; }

void terminal_present(const video_state& v) {
    if (!open_now) {
        return;
    }
    if (resized) {
        resized = 0;
        update_size();
    }
    too_small = LINES < screen_rows || COLS < screen_columns;
    if (too_small) {
        show_enlarge_request();
        return;
    }
    bool mono = v.mode == 7;
    for (int row = 0; row < screen_rows; ++row) {
        for (int col = 0; col < screen_columns; ++col) {
            int i = (row * screen_columns + col) * 2;
            if (shown_valid && shown[i] == v.cells[i] && shown[i + 1] == v.cells[i + 1]) {
                continue;
            }
            attr_t attrs;
            short pair;
            cell_rendition(v.cells[i + 1], mono, &attrs, &pair);
            if (!utf8) {
                put_narrow_cell(row, col, v.cells[i], attrs, pair);
                continue;
            }
            wchar_t wch[2] = {static_cast<wchar_t>(cp437_to_unicode(v.cells[i])), 0};
            cchar_t cc;
            setcchar(&cc, wch, attrs, pair, nullptr);
            mvadd_wch(row, col, &cc);
        }
    }
    std::memcpy(shown, v.cells, sizeof shown);
    shown_valid = true;
    int style = 0;
    if (cursor_hidden(v)) {
        curs_set(0);
    } else {
        // A cursor that fills most of the cell (insert mode) is a block; the
        // usual two-line cursor an underline.
        int height = (v.shape_end & 0x1F) - (v.shape_start & 0x1F);
        style = height >= 3 ? 2 : 4;
        curs_set(height >= 3 ? 2 : 1);
        move(v.cursor_row, v.cursor_column);
    }
    refresh();
    if (set_style != nullptr && style != 0 && style != cursor_style) {
        if (const char* seq = tiparm(set_style, style)) {
            write_all(tty_fd, seq, std::strlen(seq));
        }
        cursor_style = style;
    }
}

key_value terminal_read_key(bool wait) {
    for (;;) {
        if (resized || too_small) {
            terminal_present(video());
            if (too_small) {
                // Nothing is delivered until the screen fits again.
                pending_count = 0;
                read_bytes(200);
                pending_count = 0;
                continue;
            }
        }
        if (pending_count == 0 && !read_bytes(wait ? 250 : 0)) {
            if (!wait) {
                return key_none;
            }
            continue;
        }
        key_charset set = utf8 ? key_charset::utf8 : key_charset::locale;
        decoded_key d = decode_key(pending, pending_count, false, set);
        if (d.status == decode_status::need_more) {
            // An escape sequence arrives in one burst; a lone Esc is
            // followed by silence and answers at once after it.
            if (!read_bytes(25)) {
                d = decode_key(pending, pending_count, true, set);
                if (d.status == decode_status::need_more) {
                    d = decoded_key{decode_status::ignored, 1, key_none};
                }
            } else {
                continue;
            }
        }
        drop_pending(d.used);
        switch (d.status) {
        case decode_status::key: return d.key;
        case decode_status::brk: break_pending = 1; return key_none;
        case decode_status::refused: terminal_bell(); break;
        default: break;
        }
        if (!wait && pending_count == 0) {
            return key_none;
        }
    }
}

void append_terminal_character(std::uint8_t code, std::string* out) {
    if (utf8) {
        append_utf8(cp437_to_unicode(code), out);
    } else {
        *out += narrow_byte[code];
    }
}

void write_terminal_text(const std::string& text) {
    int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        // One write may take just part of the text, so the loop goes on from done; a failed write
        // abandons the rest.
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    close(fd);
}

void terminal_bell() {
    if (open_now) {
        beep();
    }
}

}  // namespace platform
