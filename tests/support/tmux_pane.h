// A real terminal for end-to-end tests: tmux runs a shell script in a pane
// (80x25 unless asked otherwise) on a private server; capture-pane reads what the terminal shows.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace tovtest {

inline std::string command_output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

inline bool tmux_available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// Skips the running test (from its body or SetUp) on a machine without tmux.
#define TOV_SKIP_WITHOUT_TMUX()                       \
    do {                                              \
        if (!::tovtest::tmux_available()) {           \
            GTEST_SKIP() << "tmux is not installed"; \
        }                                             \
    } while (0)

class tmux_pane {
public:
    // `name` keeps panes of different tests apart.
    // The socket is named after the scratch directory, which is unique.
    explicit tmux_pane(const std::string& name)
        : scratch_("tovtest-" + name), socket_(std::filesystem::path(scratch_.path()).filename().string()),
          dir_(scratch_.path()) {}
    ~tmux_pane() { std::system(("tmux -L " + socket_ + " kill-server >/dev/null 2>&1").c_str()); }
    tmux_pane(const tmux_pane&) = delete;
    tmux_pane& operator=(const tmux_pane&) = delete;

    // A scratch directory that lives as long as the pane.
    const std::filesystem::path& dir() const { return dir_; }

    void start(const std::string& script, int columns = 80, int rows = 25) {
        std::ofstream(dir_ / "run.sh") << script;
        tmux("new-session -d -s t -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
             " env TERM=xterm-256color LANG=C.UTF-8 sh " + (dir_ / "run.sh").string());
    }

    // As start, with every byte the pane's programs send to the terminal
    // copied into the file "raw" of the pane's directory (tmux pipe-pane):
    // the script begins once the copy runs.
    void start_recorded(const std::string& script, int columns = 80, int rows = 25) {
        std::string go = (dir_ / "go").string();
        start("while [ ! -e " + go + " ]; do sleep 0.05; done\n" + script, columns, rows);
        tmux("pipe-pane -t t 'cat > " + (dir_ / "raw").string() + "'");
        std::ofstream{go};
    }

    // The bytes recorded so far, once they hold `last` (what the script
    // writes at its end); "" after `ms` milliseconds without it.
    std::string raw(const std::string& last, int ms = 5000) const {
        for (int i = 0; i < ms / 50; ++i) {
            std::ifstream in(dir_ / "raw", std::ios::binary);
            std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (bytes.find(last) != std::string::npos) return bytes;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "";
    }

    // The screen's rows without trailing blanks, trailing empty rows dropped.
    std::string shown_rows() const {
        std::string s = text();
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    }

    void resize(int columns, int rows) const {
        tmux("resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    }

    // Runs a shell command line in the pane from `directory` (the pane's
    // own when empty). When it ends, "rc=<exit code>" is in the file "rc" of
    // the pane's directory and the pane shows FINISHED.
    void run(const std::string& command, const std::string& directory = "", int columns = 80,
             int rows = 25) {
        start("cd " + (directory.empty() ? dir_.string() : directory) + "; " + command + "; echo \"rc=$?\" > " +
                  (dir_ / "rc").string() + "; echo FINISHED; sleep 60\n",
              columns, rows);
    }

    std::string tmux(const std::string& args) const {
        return command_output("tmux -L " + socket_ + " " + args + " 2>&1");
    }

    std::string text() const { return tmux("capture-pane -p -t t"); }

    void send_keys(const std::string& keys) const { tmux("send-keys -t t " + keys); }

    // Waits until the pane shows `needle`; false after `ms` milliseconds.
    bool wait_for(const std::string& needle, int ms = 20000) const {
        for (int i = 0; i < ms / 50; ++i) {
            if (text().find(needle) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Sends each step's keys and waits until the pane shows the step's
    // text. Returns the text of the first step that did not show, "" when
    // every one did.
    std::string walk(const std::vector<std::pair<std::string, std::string>>& steps) const {
        for (const auto& [keys, then_shown] : steps) {
            send_keys(keys);
            if (!wait_for(then_shown)) return then_shown;
        }
        return "";
    }

    std::string read_file(const std::string& name) const {
        std::ifstream in(dir_ / name);
        std::string word;
        in >> word;
        return word;
    }

private:
    scratch_dir scratch_;
    std::string socket_;
    std::filesystem::path dir_;
};

}  // namespace tovtest
