// Runs tovwidgets in scripted mode (through the programs' test runner) and
// gives its frames with cells addressable by column, its output and its exit
// code.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

// The frames of the programs' test runner, cells addressable by column.
using screen_frame = tovtest::frame;

struct scripted_run {
    int exit_code = -1;
    std::string output;
    std::vector<screen_frame> frames;

    int beeps() const {
        int n = 0;
        for (const screen_frame& f : frames) {
            n += static_cast<int>(f.beeps.size());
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

using tovtest::write_file;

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
    run.frames = std::move(result.frames);
    return run;
}
