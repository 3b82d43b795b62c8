// Menu files as text: the line kinds (formats/menu_file.h), reading lines from a byte range,
// case-blind searches, and a writer that builds a menu in a fixed buffer.
#pragma once

#include <cstddef>
#include <string_view>

#include "formats/menu_file.h"
#include "platform/ascii.h"
#include "platform/cp437.h"

namespace menuupgrade {

// A menu or template holds at most this many bytes after reading.
constexpr std::size_t menu_buffer_size = 5000;
// The longest line a menu may hold, line feed not counted.
constexpr std::size_t max_line_length = 256;

constexpr char box_char = static_cast<char>(platform::box_double_vertical);

// The line kinds of formats/menu_file.h.
using formats::line_kind;
using enum formats::line_kind;
using formats::classify_line;
using formats::is_user_item;

// Reads lines one after the other from a byte range. Only lines ended by a
// line feed are read: the range's end ends the text, so a last line without
// its line end is not read.
enum class line_status { read, end, too_long };

struct line_reader {
    std::string_view text;
    std::size_t position = 0;
};

// On `read` *line is the line without its line feed. A line longer than
// max_line_length gives `too_long` with the whole line in *line, so that the
// caller can tell what it was; the reader then stands after that line.
line_status read_line(line_reader& reader, std::string_view* line);

// Texts are found in a menu letter case ignored (platform::find_blind).
using platform::find_blind;

// Builds a text in a caller's fixed buffer. Nothing is ever written past the
// capacity: a line that does not fit sets `overflow` and is left out.
struct menu_writer {
    char* data;
    std::size_t capacity;
    std::size_t length = 0;
    bool overflow = false;

    std::string_view text() const { return {data, length}; }
};

// Appends the line and one line feed; false when it did not fit.
bool write_line(menu_writer& writer, std::string_view line);

}  // namespace menuupgrade
