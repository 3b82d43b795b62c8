// Wall-clock timing shared by the benchmarks.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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
inline program_cost run_program(const std::vector<std::string>& arguments, const std::string& unset) {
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
        if (!unset.empty()) unsetenv(unset.c_str());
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
    return cost;
}

// Runs programs from a small process made before the benchmark grows: the
// peak memory the system counts for a process starts from that of the
// process it was made from, even across exec.
class program_runner {
public:
    program_runner() {
        int to[2], from[2];
        if (pipe(to) != 0 || pipe(from) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(to[1]);
            close(from[0]);
            serve(to[0], from[1]);
            _exit(0);
        }
        close(to[0]);
        close(from[1]);
        to_ = to[1];
        from_ = from[0];
    }
    ~program_runner() {
        close(to_);
        close(from_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    program_runner(const program_runner&) = delete;
    program_runner& operator=(const program_runner&) = delete;

    program_cost run(const std::vector<std::string>& arguments, const std::string& unset = "") {
        std::string message = unset + '\0';
        for (const std::string& a : arguments) message += a + '\0';
        const auto size = static_cast<std::uint32_t>(message.size());
        program_cost cost;
        if (!send(to_, &size, sizeof size) || !send(to_, message.data(), size) || !receive(from_, &cost, sizeof cost))
            std::fprintf(stderr, "the program runner stopped\n");
        if (cost.exit_code != 0) std::fprintf(stderr, "failed: %s (%d)\n", arguments[0].c_str(), cost.exit_code);
        return cost;
    }

private:
    static bool send(int fd, const void* data, std::size_t size) {
        return write(fd, data, size) == static_cast<ssize_t>(size);
    }
    static bool receive(int fd, void* data, std::size_t size) {
        auto* at = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t got = read(fd, at, size);
            if (got <= 0) return false;
            at += got;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    }
    static void serve(int in, int out) {
        std::uint32_t size = 0;
        while (receive(in, &size, sizeof size)) {
            std::string message(size, '\0');
            if (!receive(in, message.data(), size)) return;
            std::vector<std::string> parts;
            for (std::size_t at = 0; at < message.size();) {
                const std::size_t end = message.find('\0', at);
                parts.push_back(message.substr(at, end - at));
                at = end + 1;
            }
            const std::string unset = parts.front();
            parts.erase(parts.begin());
            const program_cost cost = run_program(parts, unset);
            if (!send(out, &cost, sizeof cost)) return;
        }
    }

    int to_ = -1, from_ = -1;
    pid_t pid_ = -1;
};

}  // namespace bench
