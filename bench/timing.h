// Wall-clock timing shared by the benchmarks.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

inline double now_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs a shell command and gives the seconds it took.
inline double time_command(const std::string& command) {
    const double start = now_seconds();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    return now_seconds() - start;
}

// What one run of a program cost, as its parent sees it.
struct program_cost {
    double seconds = 0;
    long peak_bytes = 0;  // largest resident size
    long page_faults = 0;
    int exit_code = -1;
};

// Runs a program in a session of its own (no terminal), standard input and
// output on /dev/null and without `unset` in its environment.
inline program_cost run_program(const std::vector<std::string>& arguments, const char* unset = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    program_cost cost;
    const double start = now_seconds();
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        if (unset != nullptr) unsetenv(unset);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        cost.seconds = now_seconds() - start;
        cost.peak_bytes = usage.ru_maxrss * 1024;
        cost.page_faults = usage.ru_minflt + usage.ru_majflt;
        cost.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (cost.exit_code != 0) std::fprintf(stderr, "failed: %s (%d)\n", arguments[0].c_str(), cost.exit_code);
    return cost;
}

}  // namespace bench
