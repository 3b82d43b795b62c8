#include "platform/session.h"

#include <strings.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/back_end.h"
#include "platform/break_flag.h"
#include "platform/raw_write.h"
#include "platform/temporary_files.h"

namespace platform {
namespace {

bool started = false;
const char* program = "tov";

// The back ends live as long as the process: exit handlers and signal
// handlers use them after static objects are gone.
back_end& batch_back_end() {
    static back_end* const batch = make_batch_back_end().release();
    return *batch;
}

back_end* active = nullptr;

// The fatal text for a division by zero, ready before any signal comes.
char fault_text[512];
std::size_t fault_length = 0;

void restore_at_exit() { active_back_end().close(); }

void on_interrupt(int) { break_pending = 1; }

// A fault in the program itself: the fatal text, a key, exit code 3. Runs
// in the signal handler, so the back end uses only async-signal-safe calls.
void on_fpe(int) {
    active_back_end().fault_stop(fault_text, fault_length);
    remove_temporary_files();
    _exit(3);
}

// Any other deadly signal: give the terminal back and leave no temporary
// file behind, then die of it.
void on_deadly(int sig) {
    active_back_end().restore_from_signal();
    remove_temporary_files();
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

// The locale's character set is the terminal's, as for any curses program
// (unset is "C"): UTF-8, or another set in which the screen is drawn with
// the terminal's line drawing and stand-ins. A UTF-8 locale named in the
// environment but not installed still says the terminal speaks UTF-8.
bool names_utf8(const char* name) {
    if (name == nullptr) {
        return false;
    }
    for (const char* p = name; *p != '\0'; ++p) {
        if (strncasecmp(p, "UTF-8", 5) == 0 || strncasecmp(p, "UTF8", 4) == 0) {
            return true;
        }
    }
    return false;
}

const char* locale_name_in_environment() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return nullptr;
}

void choose_locale() {
    if (std::setlocale(LC_ALL, "") == nullptr && names_utf8(locale_name_in_environment())) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    std::setlocale(LC_NUMERIC, "C");
}

// The back end of the run: a key script when TOV_KEYS is set (even empty),
// else the terminal when there is one, else none (batch).
std::unique_ptr<back_end> choose_back_end(const char* program_name, bool interactive) {
    if (std::getenv("TOV_KEYS") != nullptr) {
        std::unique_ptr<back_end> scripted = open_scripted_back_end();
        if (scripted == nullptr) {
            std::exit(2);
        }
        return scripted;
    }
    if (std::unique_ptr<back_end> terminal = open_terminal_back_end(!interactive)) {
        return terminal;
    }
    if (interactive) {
        std::fprintf(stderr, "%s: needs a terminal (or TOV_KEYS for a scripted run)\n",
                     program_name);
        std::exit(2);
    }
    return nullptr;
}

}  // namespace

back_end& active_back_end() { return active != nullptr ? *active : batch_back_end(); }

const char* session_program_name() { return program; }

namespace {

// What every start does once; false when the session has started already.
bool begin_session(const char* program_name) {
    if (started) {
        return false;
    }
    started = true;
    program = program_name;
    choose_locale();
    install_signals();
    std::atexit(restore_at_exit);
    return true;
}

}  // namespace

void session_start(const char* program_name, bool interactive) {
    if (begin_session(program_name)) active = choose_back_end(program_name, interactive).release();
}

// The batch back end is the one in place while no other is chosen.
void session_start_batch(const char* program_name) { begin_session(program_name); }

void write_error_bytes(const char* data, std::size_t count) {
    std::fflush(stderr);
    write_all(2, data, count);
}

bool standard_error_is_terminal() { return isatty(2) != 0; }

bool screen_shown() { return active_back_end().shows_screen(); }

bool get_environment(const char* name, std::string* value) {
    const char* v = std::getenv(name);
    if (v == nullptr) {
        return false;
    }
    *value = v;
    return true;
}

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

bool capture_console_output(int handle, const void* data, std::size_t count) {
    return active_back_end().capture_console_output(handle, data, count);
}

void teletype_output(unsigned char character) { active_back_end().teletype(character); }

void keep_teletype_output() { active_back_end().keep_teletype(); }

void set_fault_text(const std::string& text) {
    fault_length = text.size() < sizeof fault_text ? text.size() : sizeof fault_text;
    std::memcpy(fault_text, text.data(), fault_length);
}

void session_exit(int code) {
    active_back_end().ending();
    active_back_end().close();
    std::fflush(nullptr);
    std::exit(code);
}

}  // namespace platform
