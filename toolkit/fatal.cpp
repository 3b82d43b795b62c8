#include "toolkit/fatal.h"

#include <cstdlib>
#include <string>

#include "platform/bios_keyboard.h"
#include "platform/session.h"
#include "toolkit/clock.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"

namespace toolkit {

const char* const fatal_no_memory = "Not enough memory available for\n";
const char* const fatal_invalid_corners = "Invalid Corners Specified for Window in\n";
const char* const fatal_break = "Break in ";
const char* const fatal_stack_overflow = "Stack overflow in\n";
const char* const fatal_divide_by_zero = "Integer divide by 0 in\n";
const char* const fatal_no_floating_point = "Floating point not loaded in\n";
const char* const fatal_null_pointer = "Null pointer assignment in\n";
const char* const fatal_dos_version = "DOS Version 2.00 or higher is required for\n";

namespace {

// Until a program gives its identity (fatal stops before the start).
program_identity identity_given{.name = "", .ident = "This Program", .message_on_a_new_line = true};
bool stopping = false;

// The message, the program's identification and the closing text.
std::string fatal_text(const char* message) {
    std::string text(identity_given.message_on_a_new_line ? "\n" : "");
    text.append(message).append(identity_given.ident).append("\nPress any key\n");
    return text;
}

}  // namespace

void program_start(const program_identity& identity, bool interactive) {
    identity_given = identity;
    platform::session_start(identity.name, interactive);
    // A division by zero is shown from the signal handler: its text is
    // made now.
    platform::set_fault_text(fatal_text(fatal_divide_by_zero));
    wait_ticks(0);
}

void batch_program_start(const program_identity& identity) {
    identity_given = identity;
    platform::session_start_batch(identity.name);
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
