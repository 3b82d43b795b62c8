// The PC's 80x25 text screen as a buffer of cells (the programs' video
// memory), the hardware cursor and the video mode. The active back end (a
// real terminal, or the scripted screen file) shows the buffer when the
// program waits; nothing above this layer knows which back end is in use.
#pragma once

#include <cstdint>

namespace platform {

constexpr int screen_rows = 25;
constexpr int screen_columns = 80;

// Two bytes per cell, character (code page 437) then attribute, row by row.
std::uint8_t* video_memory();

int video_mode();
// Whether a mode can be set here: the text modes 2, 3 and 7.
bool video_mode_available(int mode);
void video_set_mode(int mode);  // clears the screen, as the BIOS does

// Hardware cursor, 0-based row and column.
void set_hardware_cursor(int row, int column);
void get_hardware_cursor(int* row, int* column);
// Cursor shape as scan lines; bit 5 of the start line hides the cursor.
void video_set_cursor_shape(int start_line, int end_line);
void video_get_cursor_shape(int* start_line, int* end_line);

// Shows the buffer on the terminal now (only the changed cells are sent).
void present();
// Shows the buffer unless it was shown very recently: for output that does
// not wait (notices, teletype lines), so that it appears as it is written
// without a terminal update for every character.
void present_soon();

}  // namespace platform
