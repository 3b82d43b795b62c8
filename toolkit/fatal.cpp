#include "toolkit/fatal.h"

#include <cstdlib>
#include <string>

#include "platform/bios_keyboard.h"
#include "platform/session.h"
#include "toolkit/clock.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"

namespace toolkit {

const char* const ident_tovreprt = " TOVREPRT:  Student Log Review Program";
const char* const ident_tovcdesc = "TOVCDESC Allow Update of Class Description";
const char* const ident_tovtally = "This Program";
const char* const ident_tovmenup = "This Program";

const char* const fatal_no_memory = "Not enough memory available for\n";
const char* const fatal_invalid_corners = "Invalid Corners Specified for Window in\n";
const char* const fatal_break = "Break in ";
const char* const fatal_stack_overflow = "Stack overflow in\n";
const char* const fatal_divide_by_zero = "Integer divide by 0 in\n";
const char* const fatal_no_floating_point = "Floating point not loaded in\n";
const char* const fatal_null_pointer = "Null pointer assignment in\n";
const char* const fatal_dos_version = "DOS Version 2.00 or higher is required for\n";

namespace {

const char* program_ident = ident_tovtally;
bool stopping = false;

// The message, the program's identification and the closing text.
std::string fatal_text(const char* message) {
    std::string text(program_ident != ident_tovreprt ? "\n" : "");
    text.append(message).append(program_ident).append("\nPress any key\n");
    return text;
}

}  // namespace

void program_start(const char* program_name, const char* ident, bool interactive) {
    program_ident = ident;
    platform::session_start(program_name, interactive);
    // A division by zero is shown from the signal handler: its text is
    // made now.
    platform::set_fault_text(fatal_text(fatal_divide_by_zero));
    wait_ticks(0);
}

void fatal_stop(const char* message) {
    if (stopping) {
        // A fault while the message itself was shown: just end.
        platform::session_exit(3);
    }
    stopping = true;
    speaker_off();
    // The message stays readable on the terminal after the program ends.
    platform::keep_teletype_output();
    tty_put_text(fatal_text(message).c_str());
    // Keys typed before the message do not answer it.
    while (platform::keyboard_poll() != 0) {
    }
    while (platform::keyboard_read() == key_none && platform::screen_shown()) {
    }
    platform::session_exit(3);
}

void* alloc_or_stop(std::size_t size) {
    void* block = std::calloc(size == 0 ? 1 : size, 1);
    if (block == nullptr) {
        fatal_stop(fatal_no_memory);
    }
    return block;
}

void exit_program(int code) {
    speaker_off();
    platform::session_exit(code);
}

}  // namespace toolkit
