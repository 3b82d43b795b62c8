/*
 * Writes text to video memory in two separate ways. The window functions use the output position,
 * window and attribute held in the display's screen state, and scroll only inside the window. The
 * tty and bios functions follow the hardware cursor instead, ignore the window and scroll the
 * whole screen. Both colour new text with the same current attribute, except bios_put_char, which
 * keeps the colour of the cell. Callers count rows and columns from 1; window corners and the
 * hardware cursor are kept from 0, while output_position is kept from 1.
 */
#include "toolkit/screen.h"

#include <cstring>

#include "platform/session.h"
#include "platform/video.h"
#include "toolkit/clock.h"
#include "toolkit/display.h"

namespace toolkit {

namespace {

// The output window, position and attribute of the program's display.
screen_state& state() { return the_display().screen; }

std::uint8_t* cell_at(int row, int column) {  // 1-based; null off the screen
    if (row < 1 || row > platform::screen_rows || column < 1 || column > platform::screen_columns) {
        return nullptr;
    }
    // Each cell is a character byte and an attribute byte, so with 80 columns row 2, column 1 lies
    // at byte 160.
    return platform::video_memory() + ((row - 1) * platform::screen_columns + (column - 1)) * 2;
}

int window_left() { return state().window_origin.column + 1; }
int window_top() { return state().window_origin.row + 1; }
int window_right() { return state().window_limit.column + 1; }
int window_bottom() { return state().window_limit.row + 1; }

// Moves the rows top+1..bottom of the window up by one (or down), blanking
// the row that opens.
void scroll_window(bool up) {
    int top = window_top(), bottom = window_bottom();
    int left = window_left(), right = window_right();
    // The window may reach past the screen, and cell_at gives null there, so the edges are clipped
    // before any row is copied.
    if (left < 1) left = 1;
    if (right > platform::screen_columns) right = platform::screen_columns;
    if (top < 1) top = 1;
    if (bottom > platform::screen_rows) bottom = platform::screen_rows;
    if (left > right || top > bottom) {
        return;
    }
    std::size_t bytes = static_cast<std::size_t>(right - left + 1) * 2;
    if (up) {
        // Copies from the top down, so that each row is read before it is overwritten; scrolling
        // down needs the opposite order for the same reason.
        for (int row = top; row < bottom; ++row) {
            std::memmove(cell_at(row, left), cell_at(row + 1, left), bytes);
        }
    } else {
        for (int row = bottom; row > top; --row) {
            std::memmove(cell_at(row, left), cell_at(row - 1, left), bytes);
        }
    }
    // A window of one row copies nothing above and is simply blanked here.
    std::uint8_t* open_row = cell_at(up ? bottom : top, left);
    for (int c = left; c <= right; ++c, open_row += 2) {
        open_row[0] = ' ';
        open_row[1] = state().attribute;
    }
}

}  // namespace

bool monochrome() { return state().monochrome_adapter; }

// Leaves output_position where it was, so a window_goto belongs between this and the first
// character. The adapter type is refreshed here and not in set_video_mode.
void set_window(int left, int top, int right, int bottom) {
    state().window_origin = {static_cast<std::uint8_t>(top - 1),
                             static_cast<std::uint8_t>(left - 1)};
    state().window_limit = {static_cast<std::uint8_t>(bottom - 1),
                            static_cast<std::uint8_t>(right - 1)};
    state().monochrome_adapter = get_video_mode() == 7;
}

void window_goto(int row, int column) {
    // A zero-based origin plus a 1-based position in the window gives a 1-based screen position.
    int r = state().window_origin.row + row;
    int c = state().window_origin.column + column;
    // One column past the right edge becomes the first column of the next row: in a full 80-column
    // window, (3, 81) turns into (4, 1).
    if (c > window_right()) {
        c = window_left();
        ++r;
    }
    // Below the last row the contents move up one row and output goes on in the row that opened.
    if (r > window_bottom()) {
        r = window_bottom();
        scroll_up();
    }
    state().output_position = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c)};
}

// Leaves the output position alone, and drops a character whose position is off the screen.
void put_cell(int character) {
    std::uint8_t* cell = cell_at(state().output_position.row, state().output_position.column);
    if (cell != nullptr) {
        cell[0] = static_cast<std::uint8_t>(character);
        cell[1] = state().attribute;
    }
}

void put_char(int character) {
    put_cell(character);
    if (state().output_position.column <= window_right()) {
        ++state().output_position.column;
    } else {
        window_goto(state().output_position.row - state().window_origin.row,
                    state().output_position.column - state().window_origin.column + 1);
    }
}

int put_text(const char* text) {
    int n = 0;
    for (; text[n] != '\0'; ++n) {
        put_char(static_cast<unsigned char>(text[n]));
    }
    return n;
}

void put_number(unsigned number) {
    char digits[12];
    int n = 0;
    // Only the low 16 bits are shown: 70000 prints as 4464.
    number &= 0xFFFF;
    // Digits come out last first, so 305 is stored as 5, 0, 3 and printed from the end. The test
    // at the bottom lets zero still print one digit.
    do {
        digits[n++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (n > 0) {
        put_char(digits[--n]);
    }
}

// Fills width - 2 cells, cutting or padding the text: with width 20, a text of 5 characters is
// followed by 13 blanks, and one of 30 loses its last 12.
void put_padded(const char* text, int row, int column, int width) {
    window_goto(row, column);
    int i = 0;
    for (; i < width - 2 && text[i] != '\0'; ++i) {
        put_char(static_cast<unsigned char>(text[i]));
    }
    for (; i < width - 2; ++i) {
        put_char(' ');
    }
}

void scroll_up() { scroll_window(true); }
void scroll_down() { scroll_window(false); }

// Blanks the window in the current attribute without moving the output position; cells off the
// screen are skipped.
void clear_window() {
    for (int row = window_top(); row <= window_bottom(); ++row) {
        for (int col = window_left(); col <= window_right(); ++col) {
            if (std::uint8_t* cell = cell_at(row, col)) {
                cell[0] = ' ';
                cell[1] = state().attribute;
            }
        }
    }
}

void set_colour(int foreground, int background) {
    // Background in the high four bits, foreground in the low four: foreground 15 on background 4
    // gives 0x4F.
    state().attribute = static_cast<std::uint8_t>((background & 15) * 16 + (foreground & 15));
}

// Ignores the window and blanks the whole screen in the current attribute, so the colour has to be
// set first.
void clear_screen() {
    for (int row = 1; row <= platform::screen_rows; ++row) {
        for (int col = 1; col <= platform::screen_columns; ++col) {
            std::uint8_t* cell = cell_at(row, col);
            cell[0] = ' ';
            cell[1] = state().attribute;
        }
    }
}

int get_video_mode() { return platform::video_mode(); }

// Returns 0 and keeps the present mode when the wanted one is not available.
int set_video_mode(int mode) {
    if (!platform::video_mode_available(mode)) {
        return 0;
    }
    platform::video_set_mode(mode);
    return 1;
}

int set_cursor(int row, int column) {
    platform::set_hardware_cursor(row - 1, column - 1);
    return 0;
}

int get_cursor() {
    int row, column;
    platform::get_hardware_cursor(&row, &column);
    // Row in the high byte, column in the low one: row 3, column 7 gives 3 * 256 + 7 = 775.
    return (row + 1) * 256 + (column + 1);
}

int get_cursor_shape() {
    int start, end;
    platform::video_get_cursor_shape(&start, &end);
    return start * 256 + end;
}

void set_cursor_shape(int start_line, int end_line) {
    platform::video_set_cursor_shape(start_line, end_line);
}

void hide_cursor() {
    int shape = get_cursor_shape();
    // Bit 0x20 of the start line switches the cursor off while the line numbers survive: start 6
    // becomes 0x26, and show_cursor masks it back to 6. Hiding twice changes nothing more.
    set_cursor_shape((shape >> 8) | 0x20, shape & 0xFF);
}

void show_cursor() {
    int shape = get_cursor_shape();
    set_cursor_shape((shape >> 8) & 0x1F, shape & 0x1F);
}

namespace {

// The BIOS teletype advance: right, wrapping at the last column, scrolling
// the whole screen at the last row.
void tty_line_feed(int* row) {
    if (*row < platform::screen_rows - 1) {
        ++*row;
        return;
    }
    std::uint8_t* mem = platform::video_memory();
    std::size_t row_bytes = platform::screen_columns * 2;
    // The new row takes its colour from the first cell of the old last row, not from the current
    // attribute.
    std::uint8_t fill = mem[(platform::screen_rows - 1) * row_bytes + 1];
    std::memmove(mem, mem + row_bytes, row_bytes * (platform::screen_rows - 1));
    for (int c = 0; c < platform::screen_columns; ++c) {
        mem[(platform::screen_rows - 1) * row_bytes + c * 2] = ' ';
        mem[(platform::screen_rows - 1) * row_bytes + c * 2 + 1] = fill;
    }
}

void tty_advance(int character) {
    int row, col;
    platform::get_hardware_cursor(&row, &col);
    switch (character) {
    // The bell returns early because it leaves the cursor in place.
    case 7: beep(800, 3); return;
    // Backspace only steps left, erases nothing and stops at column 0.
    case 8: if (col > 0) --col; break;
    case 13: col = 0; break;
    case 10: tty_line_feed(&row); break;
    default:
        if (++col >= platform::screen_columns) {
            col = 0;
            tty_line_feed(&row);
        }
        break;
    }
    platform::set_hardware_cursor(row, col);
}

}  // namespace

int tty_put_char(int character) {
    character &= 0xFF;
    platform::teletype_output(static_cast<unsigned char>(character));
    // A line feed alone would keep the column, so a carriage return goes first and output goes on
    // at the start of the next line.
    if (character == 10) {
        tty_advance(13);
    }
    // Bell, backspace, line feed and carriage return act on the cursor or the speaker and draw no
    // cell.
    if (character != 8 && character != 13 && character != 10 && character != 7) {
        int row, col;
        platform::get_hardware_cursor(&row, &col);
        if (std::uint8_t* cell = cell_at(row + 1, col + 1)) {
            cell[0] = static_cast<std::uint8_t>(character);
            cell[1] = state().attribute;
        }
    }
    // Comes after the cell is written, since it moves the cursor on and may scroll.
    tty_advance(character);
    if (character == 10) {
        platform::present_soon();
    }
    return character;
}

int tty_put_text(const char* text) {
    int n = 0;
    for (; text[n] != '\0'; ++n) {
        tty_put_char(static_cast<unsigned char>(text[n]));
    }
    return n;
}

int tty_put_text_at(int row, int column, const char* text) {
    set_cursor(row, column);
    return tty_put_text(text);
}

// Replaces the character alone: the attribute of the cell and the cursor stay as they are.
int bios_put_char(int character) {
    int row, col;
    platform::get_hardware_cursor(&row, &col);
    if (std::uint8_t* cell = cell_at(row + 1, col + 1)) {
        cell[0] = static_cast<std::uint8_t>(character);
    }
    return character;
}

// Gives the attribute under the hardware cursor, or 0 when the cursor is off the screen.
int read_attribute() {
    int row, col;
    platform::get_hardware_cursor(&row, &col);
    std::uint8_t* cell = cell_at(row + 1, col + 1);
    return cell != nullptr ? cell[1] : 0;
}

}  // namespace toolkit
