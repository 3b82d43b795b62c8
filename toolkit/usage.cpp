/*
 * Answers --help or --version by an exact match of the first argument alone; the same word in a
 * later position prints nothing and gives false.
 */
#include "toolkit/usage.h"

#include <cstdio>
#include <cstring>

namespace toolkit {

const char* const suite_version = "1.0";

bool answer_usage(int argc, const char* const* argv, const char* program_name, const char* usage) {
    if (argc < 2) return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
    } else if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", program_name, suite_version);
    } else {
        return false;
    }
    std::fflush(stdout);
    return true;
}

}  // namespace toolkit
