// Help screens: a help file in the message markup, shown in a help box on F1
// in lists and forms until the user presses Esc.
#pragma once

#include <cstddef>
#include <cstdint>

namespace toolkit {

// Help texts are read up to this many bytes; a longer file is cut.
constexpr std::size_t help_buffer_size = 2000;

// The help of a window's lists; a program usually keeps one record, points
// every window at it and sets help_file before each run.
struct help_record {
    const char* help_file;           // e.g. "TOVDATE.HLP"; no path: current directory, else installed
    char help_escape;                // escape character of the file's markup
};

// Reads a file in text mode (CR LF as LF, Ctrl-Z ends the data) into the
// buffer, at most `size` bytes. Returns the number of bytes read; 0 when the
// file cannot be opened.
std::size_t read_text_file(const char* file_name, char* buffer, std::size_t size);

// F1 in a list: the record's help file in a help box until Esc. A missing
// record, memory or file gives the error beep only.
void show_list_help(const help_record* help);

// F1 in a form field: the field's help file in a help box, or the fallback
// text in an error box when the file cannot be read, until Esc. The cursor
// shape is kept.
void show_field_help(const char* help_file, const char* fallback_text, char escape);

}  // namespace toolkit
