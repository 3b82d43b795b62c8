// The answers every program gives to --help and --version, before anything
// else is started or touched, in every mode.
#pragma once

namespace toolkit {

// The version of the suite, one for all four programs.
extern const char* const suite_version;

// When the first argument is --help or --version, writes the usage text or
// "PROGRAM VERSION" on standard output and returns true (the program then
// ends with code 0); otherwise returns false.
bool answer_usage(int argc, const char* const* argv, const char* program_name, const char* usage);

}  // namespace toolkit
