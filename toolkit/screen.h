// Screen and keyboard primitives: the output window, attributes, the
// hardware cursor, video modes, teletype output, the saved screen region,
// the keyboard, the speaker and the clock.
#pragma once

#include <cstdint>

#include "platform/keys.h"

namespace toolkit {

// Key values as wait_key delivers them, with their names.
using platform::key_value;
using enum platform::key_value;
using platform::char_keys;
using platform::key_char;
using platform::key_scan;
using platform::scan_key;
using platform::scan_keys;

struct screen_position {
    std::uint8_t row;
    std::uint8_t column;
};

struct screen_state {
    screen_position window_origin;  // 0-based
    screen_position window_limit;   // 0-based
    std::uint16_t retrace_port;
    std::uint16_t screen_columns;
    std::uint16_t video_segment;
    std::uint16_t cell_offset;
    screen_position output_position;  // 1-based, absolute
    std::uint8_t attribute;
};

extern screen_state screen;

// The rectangle of the message box last shown, 1-based screen coordinates;
// its cells are kept in the work_area from byte 1702 on.
struct saved_region_state {
    int box_left;
    int box_top;
    int box_right;
    int box_bottom;
    std::uint8_t* save_area;
};

extern saved_region_state saved_region;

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
int bios_put_char(int character);
int read_attribute();

// Whether the output window was last set up on the monochrome adapter.
bool monochrome();

// Saved screen region.
void save_region();
void restore_region();

// Keyboard.
int poll_key();
int wait_key();
int wait_key_keypad();
void flush_keys();

// Sound and clock.
std::uint32_t read_ticks();
int wait_ticks(std::uint32_t n);
int beep(int frequency, int duration);
void speaker_off();
void error_beep();

// Break handling.
void check_break();
void ignore_break();

}  // namespace toolkit
