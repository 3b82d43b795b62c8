// Fatal stops, the allocator that stops the program when memory runs out,
// and the start and exit routines of every program.
#pragma once

#include <cstddef>

namespace toolkit {

// Who a program is, as it gives itself at start: the toolkit knows no
// program by name.
struct program_identity {
    const char* name;             // the program's name, first on its lines on standard error
    const char* ident;            // the identification text appended to every fatal message
    bool message_on_a_new_line;   // fatal messages start with a line break
};

// The fatal message texts.
extern const char* const fatal_no_memory;
extern const char* const fatal_invalid_corners;
extern const char* const fatal_break;
extern const char* const fatal_stack_overflow;
extern const char* const fatal_divide_by_zero;
extern const char* const fatal_no_floating_point;
extern const char* const fatal_null_pointer;
extern const char* const fatal_dos_version;

// Start routines; run once before the program's own work. `interactive`
// programs refuse to run without a terminal.
void program_start(const program_identity& identity, bool interactive);
// The same for a run without a screen or keys, on a terminal or not.
void batch_program_start(const program_identity& identity);

[[noreturn]] void fatal_stop(const char* message);
void* alloc_or_stop(std::size_t size);
[[noreturn]] void exit_program(int code);

}  // namespace toolkit
