// Command-line options of the benchmarks: "--name value" pairs.
#pragma once

#include <cstdlib>
#include <string>

namespace bench {

// The value given after `name`, or `fallback` when it is not given.
inline int int_option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == name) return std::atoi(argv[i + 1]);
    }
    return fallback;
}

}  // namespace bench
