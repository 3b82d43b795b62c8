// Runs a built program the way a user meets it in scripted mode: keys from
// TOV_KEYS, the screen frames from TOV_SCREEN, and the exit code. Header only,
// for the tests of every program.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace tovtest {

struct frame {
    int number = 0;
    std::string kind;                // "key-wait" or "exit"
    std::vector<std::string> text;   // 25 rows of 80 characters (UTF-8)
    std::vector<std::string> attributes;  // 25 rows of 160 hex digits
    int cursor_row = 0;
    int cursor_column = 0;
    bool cursor_shown = false;
    std::vector<std::string> beeps;  // "beep <hz> <ticks>" lines after it

    // `length` cells of a row (1-based) from a column (1-based), as UTF-8:
    // each cell is one character, however many bytes it takes.
    std::string cells(int row, int column, int length) const {
        const std::string& s = text.at(static_cast<std::size_t>(row - 1));
        std::string out;
        int cell = 1;
        for (std::size_t i = 0; i < s.size() && cell < column + length; ++cell) {
            std::size_t n = 1;
            while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
            if (cell >= column) out += s.substr(i, n);
            i += n;
        }
        return out;
    }
    // A whole row, trailing blanks kept.
    std::string row_text(int row) const { return cells(row, 1, 80); }
    // Attribute (two hex digits) of a cell, 1-based.
    int attribute(int row, int column) const {
        return std::stoi(attributes.at(static_cast<std::size_t>(row - 1)).substr(static_cast<std::size_t>(column - 1) * 2, 2),
                         nullptr, 16);
    }
};

inline std::vector<frame> read_frames(const std::string& path) {
    std::vector<frame> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("frame ", 0) == 0) {
            frame f;
            std::istringstream head(line.substr(6));
            head >> f.number >> f.kind;
            for (int i = 0; i < 25 && std::getline(in, line); ++i) f.text.push_back(line);
            std::getline(in, line);  // "attributes"
            for (int i = 0; i < 25 && std::getline(in, line); ++i) f.attributes.push_back(line);
            std::getline(in, line);
            std::istringstream cur(line.substr(7));
            std::string shown;
            cur >> f.cursor_row >> f.cursor_column >> shown;
            f.cursor_shown = shown == "shown";
            frames.push_back(f);
        } else if (line.rfind("beep ", 0) == 0 && !frames.empty()) {
            frames.back().beeps.push_back(line);
        }
    }
    return frames;
}

// The text of a frame's row (1-based) without trailing blanks.
inline std::string row(const frame& f, int r) {
    std::string s = f.text.at(r - 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// `length` cells of a frame's row (1-based) from a column (1-based).
inline std::string text_at(const frame& f, int r, int column, int length) { return f.cells(r, column, length); }

// The whole screen of a frame, rows without trailing blanks, trailing empty
// rows dropped: easy to compare with a literal.
inline std::string screen(const frame& f) {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(row(f, r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string s;
    for (const auto& r : rows) s += r + "\n";
    return s;
}

// Attribute (two hex digits) of a cell, 1-based.
inline int attribute(const frame& f, int r, int column) { return f.attribute(r, column); }

// The text of the message box on the screen (the double frame that does not
// start in column 1), its rows joined by blanks, blanks collapsed: a box text
// wrapped over several rows reads as one line; "" when there is no box.
inline std::string box_text(const frame& f) {
    for (int r = 1; r <= 25; ++r) {
        for (int c = 2; c <= 80; ++c) {
            if (f.cells(r, c, 1) != "╔") continue;
            int right = c + 1;
            while (right <= 80 && f.cells(r, right, 1) != "╗") ++right;
            std::string words;
            for (int inner = r + 1; inner <= 25 && f.cells(inner, c, 1) != "╚"; ++inner) {
                std::istringstream line(f.cells(inner, c + 1, right - c - 1));
                for (std::string word; line >> word;) words += (words.empty() ? "" : " ") + word;
            }
            return words;
        }
    }
    return "";
}

// Whether the screen shows the words of `text` in order, a message box's
// line breaks and frames taken as blanks.
inline bool shows_words(const frame& f, const std::string& text) {
    auto words = [](std::string s) {
        for (const char* glyph : {"║", "╔", "╗", "╚", "╝", "═"}) {
            for (std::size_t at = s.find(glyph); at != std::string::npos; at = s.find(glyph)) {
                s.replace(at, std::string(glyph).size(), " ");
            }
        }
        std::string out;
        for (char c : s) {
            if (c == ' ' || c == '\n') {
                if (!out.empty() && out.back() != ' ') out += ' ';
            } else {
                out += c;
            }
        }
        return out;
    };
    return words(screen(f)).find(words(text)) != std::string::npos;
}

struct run_result {
    int exit_code = -1;
    std::vector<frame> frames;
    std::string out;  // standard output
    std::string err;  // standard error
};

struct run_options {
    std::string program;                 // path of the program
    std::vector<std::string> args;
    std::map<std::string, std::string> env;  // added to a clean environment
    std::string keys;                    // TOV_KEYS (scripted mode)
    bool scripted = true;                // false: batch mode (no terminal, no keys)
    std::string cwd;
    std::string stdout_path;             // standard output goes here instead (not read back)
    // A user id to run as (its group the same number): the child drops to
    // it before the program starts, so that a test run as root meets file
    // permissions as a user does. -1: as the test runs.
    int uid = -1;
    // Seconds after which a program that has not ended is killed, with all
    // it started (exit code 137); 0: no limit. For tests of what must not
    // hang.
    int time_limit = 0;
};

// The user a test runs the program as to meet permissions: nobody when the
// tests run as root (who may read and write anything), else the test's own
// user, whom a file's mode binds already.
inline int unprivileged_user() { return geteuid() == 0 ? 65534 : -1; }

// Runs the program with a clean environment (PATH, HOME, the given
// variables) in its own session, so that it never finds a terminal.
inline run_result run_program(const run_options& o) {
    namespace fs = std::filesystem;
    const scratch_dir scratch("tovrun");
    const fs::path dir = scratch.path();
    std::string screen_path = (dir / "screen").string();
    std::string out_path = (dir / "out").string();
    std::string err_path = (dir / "err").string();
    if (o.uid >= 0 && chown(dir.c_str(), static_cast<uid_t>(o.uid), static_cast<gid_t>(o.uid)) != 0) {
        return {};
    }

    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
        std::vector<std::string> env_strings = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
        if (const char* home = std::getenv("HOME")) env_strings.push_back(std::string("HOME=") + home);
        if (const char* sem = std::getenv("TOV_SEMAPHORES")) env_strings.push_back(std::string("TOV_SEMAPHORES=") + sem);
        if (const char* asan = std::getenv("ASAN_OPTIONS")) env_strings.push_back(std::string("ASAN_OPTIONS=") + asan);
        if (o.scripted) {
            env_strings.push_back("TOV_KEYS=" + o.keys);
            env_strings.push_back("TOV_SCREEN=" + screen_path);
        }
        for (const auto& [k, v] : o.env) env_strings.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& s : env_strings) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> arg_strings = {o.program};
        arg_strings.insert(arg_strings.end(), o.args.begin(), o.args.end());
        std::vector<char*> argv;
        for (auto& s : arg_strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        FILE* in = std::freopen("/dev/null", "r", stdin);
        FILE* out = std::freopen(o.stdout_path.empty() ? out_path.c_str() : o.stdout_path.c_str(), "w", stdout);
        FILE* err = std::freopen(err_path.c_str(), "w", stderr);
        if (in == nullptr || out == nullptr || err == nullptr) _exit(126);
        if (o.uid >= 0 && (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(o.uid)) != 0 ||
                           setuid(static_cast<uid_t>(o.uid)) != 0)) {
            _exit(126);
        }
        execve(o.program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (o.time_limit > 0) {
        for (int waited_ms = 0; waitpid(pid, &status, WNOHANG) == 0; waited_ms += 10) {
            if (waited_ms >= o.time_limit * 1000) {
                kill(-pid, SIGKILL);  // the program's session: it and its children
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            usleep(10000);
        }
    } else {
        waitpid(pid, &status, 0);
    }
    run_result r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.frames = read_frames(screen_path);
    r.out = read_text(out_path);
    r.err = read_text(err_path);
    return r;
}

}  // namespace tovtest
