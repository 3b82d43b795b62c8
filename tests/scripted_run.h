// Runs tovwidgets in scripted mode and reads back its frames, its standard
// output and its exit code.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct screen_frame {
    std::string kind;                     // key-wait or exit
    std::vector<std::u32string> rows;     // 25 rows of 80 cells
    std::vector<std::string> attributes;  // 25 rows of 160 hex digits
    int cursor_row = 0;
    int cursor_column = 0;
    bool cursor_shown = false;
    int beeps_after = 0;  // beeps sounded after this frame, before the next

    // Cells of a row (1-based) from a column (1-based), as UTF-8.
    std::string text(int row, int column, int length) const {
        std::string out;
        const std::u32string& r = rows.at(static_cast<std::size_t>(row - 1));
        for (int c = column; c < column + length && c <= static_cast<int>(r.size()); ++c) {
            char32_t u = r[static_cast<std::size_t>(c - 1)];
            if (u < 0x80) {
                out += static_cast<char>(u);
            } else if (u < 0x800) {
                out += static_cast<char>(0xC0 | (u >> 6));
                out += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (u >> 12));
                out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        return out;
    }
    std::string row_text(int row) const { return text(row, 1, 80); }
    int attribute(int row, int column) const {
        const std::string& r = attributes.at(static_cast<std::size_t>(row - 1));
        return std::stoi(r.substr(static_cast<std::size_t>(column - 1) * 2, 2), nullptr, 16);
    }
};

struct scripted_run {
    int exit_code = -1;
    std::string output;
    std::vector<screen_frame> frames;

    int beeps() const {
        int n = 0;
        for (const screen_frame& f : frames) {
            n += f.beeps_after;
        }
        return n;
    }
    // The frame shown while the program waited for key n (0-based).
    const screen_frame& at_key(std::size_t n) const { return frames.at(n); }
    const screen_frame& last() const { return frames.back(); }
};

inline std::u32string decode_utf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t u = b;
        int extra = 0;
        if (b >= 0xF0) {
            u = b & 0x07;
            extra = 3;
        } else if (b >= 0xE0) {
            u = b & 0x0F;
            extra = 2;
        } else if (b >= 0xC0) {
            u = b & 0x1F;
            extra = 1;
        }
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) {
            u = (u << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        }
        out += u;
    }
    return out;
}

inline std::vector<screen_frame> read_frames(const std::string& path) {
    std::vector<screen_frame> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("frame ", 0) == 0) {
            screen_frame f;
            f.kind = line.substr(line.rfind(' ') + 1);
            for (int r = 0; r < 25 && std::getline(in, line); ++r) {
                f.rows.push_back(decode_utf8(line));
            }
            std::getline(in, line);  // attributes
            for (int r = 0; r < 25 && std::getline(in, line); ++r) {
                f.attributes.push_back(line);
            }
            std::getline(in, line);
            std::istringstream cursor(line);
            std::string word, shown;
            cursor >> word >> f.cursor_row >> f.cursor_column >> shown;
            f.cursor_shown = shown == "shown";
            frames.push_back(f);
        } else if (line.rfind("beep ", 0) == 0 && !frames.empty()) {
            ++frames.back().beeps_after;
        }
    }
    return frames;
}

// A fresh working directory for the running test, under the build tree.
inline std::string test_directory() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    std::filesystem::path dir = std::filesystem::path(TOV_BIN_DIR) / ".." / "widgets-e2e" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs build/bin/tovwidgets <scenario> in `directory` with TOV_KEYS = keys
// (no single quotes in them).
inline scripted_run run_widgets(const std::string& scenario, const std::string& keys,
                                const std::string& directory) {
    std::string screen = directory + "/screen.txt";
    std::string output = directory + "/output.txt";
    std::filesystem::remove(screen);
    std::string command = "cd '" + directory + "' && TOV_KEYS='" + keys + "' TOV_SCREEN='" +
                          screen + "' '" + TOV_BIN_DIR + "/tovwidgets' " + scenario + " > '" +
                          output + "' 2>&1";
    int status = std::system(command.c_str());
    scripted_run run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = read_whole(output);
    run.frames = read_frames(screen);
    return run;
}
