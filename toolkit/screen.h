// Screen primitives: the output window, attributes, the hardware cursor,
// video modes and teletype output.
#pragma once

#include <cstdint>

namespace toolkit {

struct screen_position {
    std::uint8_t row;
    std::uint8_t column;
};

struct screen_state {
    screen_position window_origin;  // 0-based
    screen_position window_limit;   // 0-based
    screen_position output_position;  // 1-based, absolute
    std::uint8_t attribute;
    bool monochrome_adapter;  // set up in video mode 7
};

// Output into the window.
void set_window(int left, int top, int right, int bottom);
void window_goto(int row, int column);
void put_cell(int character);
void put_char(int character);
int put_text(const char* text);
void put_number(unsigned number);
void put_padded(const char* text, int row, int column, int width);
void scroll_up();
void scroll_down();
void clear_window();

// Whole screen and hardware cursor.
void set_colour(int foreground, int background);
void clear_screen();
int get_video_mode();
int set_video_mode(int mode);
int set_cursor(int row, int column);
int get_cursor();
int get_cursor_shape();
void set_cursor_shape(int start_line, int end_line);
void hide_cursor();
void show_cursor();
int tty_put_char(int character);
int tty_put_text(const char* text);
// The cursor to (row, column), then the text by teletype.
int tty_put_text_at(int row, int column, const char* text);
int bios_put_char(int character);
int read_attribute();

// Whether the output window was last set up on the monochrome adapter.
bool monochrome();

}  // namespace toolkit
