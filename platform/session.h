// How a program meets the machine for one run: which mode it runs in
// (terminal, scripted or batch), the environment, the standard streams, and
// the way out that always restores the terminal.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Decides the mode once and opens the terminal or the script. A program that
// needs a dialogue passes interactive = true: without a terminal (and without
// TOV_KEYS) it then writes a one-line message on standard error and ends with
// code 2.
void session_start(const char* program_name, bool interactive);

// The same for a run that never has a screen, terminal or not, and reads no
// key (a program's command-line mode): batch mode whatever TOV_KEYS says.
void session_start_batch(const char* program_name);

// Whether standard error is a terminal (someone watches a progress line).
bool standard_error_is_terminal();

// Whether someone sees the program's screen (a terminal or a key script's
// screen file). Without one (batch mode) notices and display times are left
// out and the texts of boxes that wait go to standard error.
bool screen_shown();

// Environment variable; false when it is not set.
bool get_environment(const char* name, std::string* value);

// Plain lines to standard error (markup errors).
void write_error_text(const std::string& text);

// A message of a run that nobody sees (batch mode), code page 437 text on
// one line: written to standard error as "program: text". A message the
// same as the one before it is counted instead, and the count is written
// ("program: (the message above came N more times)") when another line
// comes or the run ends.
void write_batch_message(const std::string& text);
// Raw bytes to standard error, unbuffered (a progress line).
void write_error_bytes(const char* data, std::size_t count);

// A character the program wrote by teletype output (code page 437). Without
// a terminal it goes to standard error at once. On a terminal the lines of a
// program without a dialogue (interactive false) are kept and written to the
// terminal again once it is restored at exit, so that what the program
// reported stays readable after its screen is gone; an interactive
// program's lines are part of its screens and go with them.
void teletype_output(unsigned char character);
// From now on the teletype lines are kept for after the exit, also in an
// interactive program (a fatal message).
void keep_teletype_output();

// Ends the process: restores the terminal, writes the scripted exit frame,
// and exits with the code.
[[noreturn]] void session_exit(int code);

// The fatal text of a division by zero (code page 437, "\n" line feeds; the
// first 512 bytes), set by the toolkit at start. On the trap the text is
// shown by teletype, a key is waited for and the program ends with code 3.
void set_fault_text(const std::string& text);

}  // namespace platform
