// The program's DOS error box with its table of texts and exit codes, its
// out-of-memory stop, and the boxes every screen of the program uses.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_errors.h"

namespace classdesc {

// The program's own codes beside the DOS error codes and those of
// platform/dos_errors.h (platform::short_transfer: fewer bytes written than
// asked; platform::no_memory, which the table shows as a deletion that
// failed).
enum own_code : int {
    code_semaphore_failed = 253,  // a menu file's semaphore was not obtained
    code_not_protected = 1000,  // the class index's semaphore was not obtained
};

// Exit codes of the program.
enum exit_code : int { exit_done = 0, exit_no_memory = 3, exit_failed = 8 };

// Shows the text of the code's table entry for the file or path name and
// waits for a key; then ends the program when the table says so. Code 0
// shows nothing. Returns when the program goes on.
void report_dos_error(int code, const std::string& name);

// The box text of a code (without the key prompt).
std::string dos_error_text(int code, const std::string& name);
// The exit code a code ends the program with, or -1 when it goes on.
int dos_error_exit_code(int code);

// A message box in the "$" markup (or another escape) of the given kind,
// waiting for any key, then removed.
void show_box_and_wait(const std::string& text, char kind, char escape = '$');
// "Please wait..." as a notice that stays until the next box.
void show_please_wait();
// Shows "Please wait..." and ends the program.
[[noreturn]] void end_program(int code);

// Memory that runs out stops the program with its own box and exit code 3;
// installed at start for every allocation of the program.
[[noreturn]] void out_of_memory_stop();
void install_memory_stop();

}  // namespace classdesc
