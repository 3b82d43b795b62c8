// Runs of the report program in scripted mode on a small class tree of the
// test's own: teacher SMITH, class SCI "Grade 5 Science", on a drive T: in a
// fresh directory that is also the working directory (help files go there).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace logreview_test {

class ClassTreeRun : public ::testing::Test {
protected:
    tovtest::scratch_dir scratch{"tovreprt"};
    std::filesystem::path root = scratch.path();

    void SetUp() override {
        std::filesystem::create_directories(root / "CLASSES" / "SMITH" / "SCI");
        std::ofstream(root / "CLASSES" / "SMITH" / "SCI" / "SCI.ITM", std::ios::binary)
            << "\x01\x02Grade 5 Science^rest";
    }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }

    // How the runs are made: as another user (tovtest::unprivileged_user),
    // killed after a time limit in seconds.
    int uid = -1;
    int time_limit = 0;

    // The program with the given environment (T: and the date added) and
    // parameters.
    tovtest::run_result run(std::map<std::string, std::string> env, const std::string& keys,
                            std::vector<std::string> args = {}) {
        tovtest::run_options o;
        o.args = std::move(args);
        o.uid = uid;
        o.time_limit = time_limit;
        o.program = std::string(TOV_BIN_DIR) + "/tovreprt";
        o.env = std::move(env);
        o.env["TOV_DRIVE_T"] = root.string();
        o.env.emplace("TOV_TODAY", "20261222");
        o.keys = keys;
        o.cwd = root.string();
        return tovtest::run_program(o);
    }

    // The program as the class menu of SMITH's class SCI starts it.
    tovtest::run_result run_class(const std::string& keys,
                                  std::map<std::string, std::string> env = {}) {
        env.insert({{"C", "SCI"}, {"D", "SMITH"}, {"ID", "root"}});
        return run(std::move(env), keys);
    }
};

// How many key reads a key script makes: a typed token one per character.
inline std::size_t key_reads(const std::string& keys) {
    std::istringstream in(keys);
    std::size_t n = 0;
    for (std::string token; in >> token;) {
        n += token[0] == '=' ? token.size() - 1 : 1;
    }
    return n;
}

// The column (1-based) where the text first shows on the row; 0 if nowhere.
inline int column_of(const tovtest::frame& f, int row, const std::string& text) {
    for (int column = 1; column <= 80; ++column) {
        if (tovtest::text_at(f, row, column, 1) == text.substr(0, 1) &&
            tovtest::text_at(f, row, column, 80).rfind(text, 0) == 0) {
            return column;
        }
    }
    return 0;
}

// Whether any row of the frame holds the text.
inline bool shows(const tovtest::frame& f, const std::string& text) {
    return tovtest::screen(f).find(text) != std::string::npos;
}

}  // namespace logreview_test
