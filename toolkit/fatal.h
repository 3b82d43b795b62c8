// Fatal stops, the allocator that stops the program when memory runs out,
// and the start and exit routines of every program.
#pragma once

#include <cstddef>

namespace toolkit {

// Identification texts appended to every fatal message.
extern const char* const ident_tovreprt;
extern const char* const ident_tovcdesc;
extern const char* const ident_tovtally;
extern const char* const ident_tovmenup;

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
// programs refuse to run without a terminal. `ident` is the program's
// identification text; every program but the report program precedes its
// fatal messages with a line break.
void program_start(const char* program_name, const char* ident, bool interactive);
// The same for a run without a screen or keys, on a terminal or not.
void batch_program_start(const char* program_name, const char* ident);

[[noreturn]] void fatal_stop(const char* message);
void* alloc_or_stop(std::size_t size);
[[noreturn]] void exit_program(int code);

}  // namespace toolkit
