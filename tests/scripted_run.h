// Runs tovwidgets in scripted mode (through the programs' test runner) and
// gives its frames with cells addressable by column, its output and its exit
// code.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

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

// Runs build/bin/tovwidgets <scenario> in `directory` with TOV_KEYS = keys.
inline scripted_run run_widgets(const std::string& scenario, const std::string& keys,
                                const std::string& directory) {
    tovtest::run_options options;
    options.program = std::string(TOV_BIN_DIR) + "/tovwidgets";
    options.args = {scenario};
    options.keys = keys;
    options.cwd = directory;
    tovtest::run_result result = tovtest::run_program(options);
    scripted_run run;
    run.exit_code = result.exit_code;
    run.output = result.out + result.err;
    for (const tovtest::frame& f : result.frames) {
        screen_frame frame;
        frame.kind = f.kind;
        for (const std::string& row : f.text) {
            frame.rows.push_back(decode_utf8(row));
        }
        frame.attributes = f.attributes;
        frame.cursor_row = f.cursor_row;
        frame.cursor_column = f.cursor_column;
        frame.cursor_shown = f.cursor_shown;
        frame.beeps_after = static_cast<int>(f.beeps.size());
        run.frames.push_back(frame);
    }
    return run;
}
