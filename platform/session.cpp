#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

#include "platform/cp437.h"
#include "platform/scripted.h"
#include "platform/session_state.h"
#include "platform/terminal.h"

namespace platform {
namespace {

run_mode mode = run_mode::batch;
bool started = false;
fault_handler on_fault = nullptr;

// What the teletype wrote during a terminal run, as UTF-8; bounded so that
// a long run keeps its last lines.
std::string transcript;
constexpr std::size_t transcript_limit = 64 * 1024;

void keep_in_transcript(unsigned char character) {
    if (character == '\n') {
        transcript += '\n';
    } else if (character >= 0x20) {
        append_utf8(cp437_to_unicode(character), &transcript);
    }
    if (transcript.size() > transcript_limit) {
        transcript.erase(0, transcript.size() - transcript_limit / 2);
    }
}

void close_terminal() {
    if (mode != run_mode::terminal) {
        return;
    }
    terminal_close();
    if (!transcript.empty()) {
        std::fflush(stdout);
        write_terminal_text(transcript);
        transcript.clear();
    }
}

void restore_at_exit() { close_terminal(); }

void on_interrupt(int) { break_pending = 1; }

// A fault in the program itself: the toolkit shows its fatal message.
void on_fpe(int) {
    if (on_fault != nullptr) {
        on_fault(fault_divide);
    }
    terminal_restore_from_signal();
    _exit(3);
}

// Any other deadly signal: give the terminal back, then die of it.
void on_deadly(int sig) {
    terminal_restore_from_signal();
    signal(sig, SIG_DFL);
    raise(sig);
}

void install_signals() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = on_interrupt;
    sigaction(SIGINT, &sa, nullptr);
    sa.sa_handler = on_fpe;
    sigaction(SIGFPE, &sa, nullptr);
    sa.sa_handler = on_deadly;
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGILL}) {
        sigaction(sig, &sa, nullptr);
    }
    signal(SIGPIPE, SIG_IGN);
}

// The screen shows code page 437 as Unicode: the terminal needs UTF-8.
void choose_locale() {
    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
        if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
            std::setlocale(LC_CTYPE, "en_US.UTF-8");
        }
    }
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

void session_start(const char* program_name, bool interactive) {
    if (started) {
        return;
    }
    started = true;
    choose_locale();
    install_signals();
    if (scripted_mode()) {
        mode = run_mode::scripted;
        if (!scripted_open()) {
            std::exit(2);
        }
        return;
    }
    if (terminal_open()) {
        mode = run_mode::terminal;
        std::atexit(restore_at_exit);
        return;
    }
    mode = run_mode::batch;
    if (interactive) {
        std::fprintf(stderr, "%s: needs a terminal (or TOV_KEYS for a scripted run)\n",
                     program_name);
        std::exit(2);
    }
}

run_mode current_mode() { return mode; }

void write_error_text(const std::string& text) {
    std::string line = text;
    if (line.empty() || line.back() != '\n') {
        line += '\n';
    }
    if (capture_console_output(2, line.data(), line.size())) {
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void write_error_bytes(const char* data, std::size_t count) {
    std::fflush(stderr);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(2, data + done, count - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

bool capture_console_output(int handle, const void* data, std::size_t count) {
    if (mode != run_mode::terminal || (handle != 1 && handle != 2) || isatty(handle) == 0) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < count; ++i) {
        keep_in_transcript(bytes[i]);
    }
    return true;
}

void teletype_output(unsigned char character) {
    switch (mode) {
    case run_mode::batch:
        if (character != '\r') {
            char c = static_cast<char>(character);
            write_error_bytes(&c, 1);
        }
        break;
    case run_mode::terminal:
        keep_in_transcript(character);
        break;
    case run_mode::scripted:
        break;
    }
}

void set_fault_handler(fault_handler handler) { on_fault = handler; }

void session_exit(int code) {
    if (mode == run_mode::scripted) {
        scripted_write_frame("exit");
    }
    close_terminal();
    std::fflush(nullptr);
    std::exit(code);
}

void session_end_script() {
    std::fflush(nullptr);
    std::exit(124);
}

}  // namespace platform
