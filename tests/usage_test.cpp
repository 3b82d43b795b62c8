// Every program answers --help and --version, in every mode, before it
// touches anything: the usage names its parameters, environment, files and
// exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/support/program_run.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// One row of the table below. Each word is searched for by itself in the --help output, so neither
// their order nor the text between them is checked.
struct program_usage {
    const char* name;
    std::vector<const char*> words;  // what its usage must mention
};

const program_usage programs[] = {
    {"tovreprt", {"Usage: tovreprt [DATA_DIR [MARKS]]", "  C ", "  D ", "  ID ", "*.??@", "  1 ", "  3 "}},
    {"tovtally",
     {"Usage: tovtally LOGDIR\\ SUMDIR\\", "Exactly two", "TOVTALLY.CMT", ".TMP", "*.?\?!", "TOVTALLY.LDG",
      "fold every log again", "Path not found.", "  0 ", "  1 ", "  2 ", "  3 "}},
    {"tovcdesc", {"Usage: tovcdesc TEACHER_ID", "  V ", "CLASSIDS.TOV", "  3 ", "  8 "}},
    {"tovmenup", {"Usage: tovmenup\n", "root of the current drive", "\\ADMIN\\", "  0 ", "  1 ", "  2 ", "  3 ", "  102 "}},
};

// Four programs, two modes and two options give 16 runs. They share one drive directory, so a file
// left by one run also fails the later ones.
TEST(Usage, HelpAndVersionTouchNothingInAnyMode) {
    const tovtest::scratch_dir scratch("tovusage");
    const fs::path dir = scratch.path();
    const fs::path drive = dir / "drive", semaphores = dir / "semaphores";
    // Only the drive is created: it must exist to be tested for emptiness, while the semaphore
    // directory must still be missing after each run.
    fs::create_directories(drive);
    for (const program_usage& p : programs) {
        for (bool scripted : {false, true}) {
            for (const char* option : {"--help", "--version"}) {
                SCOPED_TRACE(std::string(p.name) + " " + option + (scripted ? " scripted" : " batch"));
                tovtest::run_options o;
                o.program = std::string(TOV_BIN_DIR) + "/" + p.name;
                // Arguments behind the option must not keep it from being answered.
                o.args = {option, "T:", "H:\\"};
                o.scripted = scripted;
                o.cwd = drive.string();
                o.env = {{"TOV_DRIVE_T", drive.string()}, {"TOV_DRIVE_SYS", drive.string()},
                         {"TOV_SEMAPHORES", semaphores.string()}, {"C", "CLASS"}, {"D", "TEACHER"},
                         {"ID", "nobody"}, {"V", "H:\\X"}};
                const tovtest::run_result r = tovtest::run_program(o);
                EXPECT_EQ(r.exit_code, 0);
                EXPECT_EQ(r.err, "");
                EXPECT_TRUE(r.frames.empty());  // not even a screen
                EXPECT_TRUE(fs::is_empty(drive));
                EXPECT_FALSE(fs::exists(semaphores));
                if (std::string(option) == "--version") {
                    EXPECT_EQ(r.out, std::string(p.name) + " 1.0\n");
                } else {
                    for (const char* word : p.words) EXPECT_NE(r.out.find(word), std::string::npos) << word;
                    EXPECT_NE(r.out.find("--help | --version"), std::string::npos);
                    EXPECT_NE(r.out.find("Exit codes:"), std::string::npos);
                }
            }
        }
    }
}

}  // namespace
