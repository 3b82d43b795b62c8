// LPT1 as a native file or device (TOV_LPT1), as a command that receives the
// printed bytes on its standard input ("|command"), or, when TOV_LPT1 is not
// set, as the print system: each job is kept until it ends and then handed
// to lp as plain text. Any failure makes the printer not ready until the job
// ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/print_job.h"
#include "platform/printer.h"
#include "platform/temporary_files.h"

extern char** environ;

namespace platform {
namespace {

constexpr int status_ready = printer_not_busy | printer_selected;
constexpr int status_failed = printer_io_error | printer_selected;

struct printer_port {
    bool open = false;
    bool failed = false;
    int fd = -1;
    pid_t command = -1;  // the print command, or -1 for a file or device
    bool gave_up = false;  // it took no byte for the limit
    bool command_ended = false;
    int command_status = 0;
    bool print_system = false;
    std::string job;  // a print-system job's bytes, up to its end
};

printer_port port;

// The longest the printer may go without taking a byte, and the longest a
// print command may take to end after the job's last byte (a print system
// that does not answer by then has refused the job). A printer that keeps
// taking bytes, however slowly, is waited for.
constexpr auto print_command_limit = std::chrono::seconds(30);
using clock_type = std::chrono::steady_clock;

std::string destination() {
    const char* value = std::getenv("TOV_LPT1");
    return value != nullptr ? value : "";
}

// Ends a print command and whatever it started: each runs in a process group
// of its own.
void end_command(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Waits for the process, at most until the limit; one that takes longer is
// ended. Returns whether it ended with exit code 0.
bool wait_for_command(pid_t pid, clock_type::duration limit) {
    const auto deadline = clock_type::now() + limit;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (r < 0 && errno != EINTR) {
            return false;
        }
        if (clock_type::now() >= deadline) {
            end_command(pid);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Hands one ended job to lp as plain text, from a file of its own so that lp
// reads it at its pace. Returns whether the print system took it.
bool submit_to_print_system(const std::string& bytes) {
    plain_text_job job = make_plain_text_job(bytes);
    if (job.text.empty()) {
        return true;
    }
    std::string path = temporary_directory() + "/tov-print-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) {
        return false;
    }
    bool written = true;
    for (std::size_t n = 0; n < job.text.size();) {
        ssize_t w = write(fd, job.text.data() + n, job.text.size() - n);
        if (w < 0 && errno == EINTR) {
            continue;
        }
        if (w <= 0) {
            written = false;
            break;
        }
        n += static_cast<std::size_t>(w);
    }
    if (close(fd) != 0 || !written) {
        unlink(path.c_str());
        return false;
    }
    std::vector<std::string> args = {"lp", "-s", "-t", "LPT1"};
    for (const std::string& option : print_job_options(job)) {
        args.push_back(option);
    }
    args.insert(args.end(), {"--", path});
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // lp's own messages would disturb the screen.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "lp", &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    bool taken = rc == 0 && wait_for_command(pid, print_command_limit);
    unlink(path.c_str());
    return taken;
}

bool start_command(const std::string& command) {
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
        return false;
    }
    // The command reads the bytes on its standard input; what it writes
    // itself is discarded so that it cannot disturb the screen.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // The command gets the usual SIGPIPE behaviour back, and a process group
    // of its own, so that a command that hangs can be ended with all it
    // started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, "/bin/sh", &actions, &attributes,
                         const_cast<char* const*>(argv), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[0]);
    if (rc != 0) {
        close(pipe_fds[1]);
        return false;
    }
    port.fd = pipe_fds[1];
    port.command = pid;
    // Bytes the command does not take are waited for with a limit.
    fcntl(port.fd, F_SETFL, fcntl(port.fd, F_GETFL) | O_NONBLOCK);
    return true;
}

// Opens the file or device without waiting on it: a FIFO that nobody reads
// yet is tried again until someone does, at most for the limit.
int open_device(const std::string& target) {
    const auto deadline = clock_type::now() + print_command_limit;
    for (;;) {
        int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                      0666);
        if (fd >= 0 || errno != ENXIO || clock_type::now() >= deadline) {
            return fd;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Waits until the port can take a byte; false when it took none for the
// limit.
bool wait_writable() {
    const auto deadline = clock_type::now() + print_command_limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd p{port.fd, POLLOUT, 0};
        int r = poll(&p, 1, static_cast<int>(left.count()));
        if (r > 0) {
            return true;
        }
        if (r < 0 && errno != EINTR) {
            return false;
        }
    }
}

bool command_failed(bool wait);

// Waits until the command has read every byte of the pipe; false when it
// read none of them for the limit.
bool wait_drained() {
    int pending = 0;
    auto deadline = clock_type::now() + print_command_limit;
    while (ioctl(port.fd, FIONREAD, &pending) == 0 && pending > 0) {
        command_failed(false);
        if (port.command_ended) {
            return true;  // nobody reads the rest; the command's end tells
        }
        int before = pending;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ioctl(port.fd, FIONREAD, &pending) == 0 && pending < before) {
            deadline = clock_type::now() + print_command_limit;
        } else if (clock_type::now() >= deadline) {
            return false;
        }
    }
    return true;
}

// Whether the command has ended with a failure (checked without waiting).
bool command_failed(bool wait) {
    if (port.command < 0) {
        return false;
    }
    if (!port.command_ended) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(port.command, &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == port.command || r < 0) {
            port.command_ended = true;
            port.command_status = r < 0 ? -1 : status;
        }
    }
    return port.command_ended &&
           !(WIFEXITED(port.command_status) && WEXITSTATUS(port.command_status) == 0);
}

void finish_at_exit() { printer_finish(); }

void open_port() {
    if (port.open) {
        return;
    }
    static bool exit_handler = false;
    if (!exit_handler) {
        exit_handler = true;
        std::atexit(finish_at_exit);
    }
    port = printer_port{};
    port.open = true;
    std::string target = destination();
    if (target.empty()) {
        port.print_system = true;
    } else if (target[0] == '|') {
        // A command that stops reading must show as a printer error, not end
        // the program.
        signal(SIGPIPE, SIG_IGN);
        port.failed = !start_command(target.substr(1));
    } else {
        port.fd = open_device(target);
        port.failed = port.fd < 0;
    }
}

}  // namespace

int printer_initialise() {
    open_port();
    return printer_status_byte();
}

int printer_status_byte() {
    open_port();
    if (!port.failed && command_failed(false)) {
        port.failed = true;
    }
    return port.failed ? status_failed : status_ready;
}

int printer_put(unsigned char byte) {
    open_port();
    if (port.failed) {
        return status_failed;
    }
    if (port.print_system) {
        port.job += static_cast<char>(byte);
        return status_ready;
    }
    for (;;) {
        ssize_t n = write(port.fd, &byte, 1);
        if (n == 1) {
            break;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            if (wait_writable()) {
                continue;
            }
            // A printer that took no byte for the limit is given up.
            port.gave_up = true;
        }
        port.failed = true;
        return status_failed;
    }
    return printer_status_byte();
}

int printer_finish() {
    if (!port.open) {
        return 0;
    }
    bool failed = port.failed;
    if (port.print_system && !submit_to_print_system(port.job)) {
        failed = true;
    }
    if (port.command >= 0 && !port.gave_up && port.fd >= 0 && !wait_drained()) {
        port.gave_up = true;
    }
    if (port.fd >= 0 && close(port.fd) != 0) {
        failed = true;
    }
    port.fd = -1;
    if (port.command >= 0 && !port.command_ended) {
        if (port.gave_up) {
            end_command(port.command);
            failed = true;
        } else if (!wait_for_command(port.command, print_command_limit)) {
            failed = true;
        }
        port.command_ended = true;
        port.command_status = failed ? -1 : 0;
    }
    if (port.gave_up || command_failed(true)) {
        failed = true;
    }
    port = printer_port{};
    return failed ? 1 : 0;
}

}  // namespace platform
