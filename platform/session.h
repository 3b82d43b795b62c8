// How a program meets the machine for one run: which mode it runs in
// (terminal, scripted or batch), the environment, the standard streams, and
// the way out that always restores the terminal.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

enum class run_mode { terminal, scripted, batch };

// Decides the mode and opens the terminal or the script. A program that needs
// a dialogue passes interactive = true: without a terminal (and without
// TOV_KEYS) it then writes a one-line message on standard error and ends with
// code 2.
void session_start(const char* program_name, bool interactive);
run_mode current_mode();

// Environment variable; false when it is not set.
bool get_environment(const char* name, std::string* value);

// Plain lines to standard error (markup errors, batch-mode message texts).
void write_error_text(const std::string& text);
// Raw bytes to standard error, unbuffered.
void write_error_bytes(const char* data, std::size_t count);

// A character the program wrote by teletype output (code page 437). Without
// a terminal it goes to standard error at once. On a terminal the lines are
// kept and written to the terminal again once it is restored at exit, so
// that what the program reported stays readable after its screen is gone.
void teletype_output(unsigned char character);

// Ends the process: restores the terminal, writes the scripted exit frame,
// and exits with the code.
[[noreturn]] void session_exit(int code);

// Called on a division by zero or another trapped fault; set by the toolkit
// so that it can show its fatal message. Runs with the terminal still open.
using fault_handler = void (*)(int kind);
enum fault_kind : int { fault_divide = 1, fault_stack = 2 };
void set_fault_handler(fault_handler handler);

}  // namespace platform
