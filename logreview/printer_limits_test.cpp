// A printer that does not take the report, as the teacher meets it: a print
// command that never ends, or a device that takes no byte, is given up after
// 30 seconds with "The printer is not ready.", and the teacher goes on; a
// slow printer that keeps taking bytes is waited for. Each case takes its
// half minute of real time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "tests/support/program_run.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;
using platform::testing::temp_dir;

// tovreport_output prints its report on the printer; the time limit kills
// a run that hangs.
tovtest::run_result print_on(const std::string& printer, const std::vector<std::string>& args = {}) {
    tovtest::run_options o;
    o.program = std::string(TOV_BIN_DIR) + "/tovreport_output";
    o.args = args;
    o.keys = "F10 Esc Esc";
    o.env["TOV_LPT1"] = printer;
    o.time_limit = 120;
    return tovtest::run_program(o);
}

// Whether a process runs with this command line (arguments parted by NUL).
bool process_running(const std::string& command_line) {
    for (const auto& e : fs::directory_iterator("/proc")) {
        std::ifstream in(e.path() / "cmdline", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text == command_line) return true;
    }
    return false;
}

void expect_given_up(const tovtest::run_result& r, const std::string& what) {
    ASSERT_EQ(r.exit_code, 0) << what;
    ASSERT_EQ(r.frames.size(), 4u) << what;
    EXPECT_EQ(tovtest::box_text(r.frames[1]), "The printer is not ready. [Esc]=Continue.")
        << what << tovtest::screen(r.frames[1]);
    // The choice comes back: the teacher goes on.
    EXPECT_TRUE(tovtest::shows_words(r.frames[2], "Print/Save Options")) << what;
}

TEST(PrinterLimits, ACommandThatNeverEndsIsEndedWithAllItStarted) {
    // The shell starts sleep as a child of its own: both are ended. The
    // length of the sleep names this test process, so that the same test
    // run at once from another build does not look like a survivor here.
    const std::string seconds = std::to_string(900000 + getpid() % 99999);
    const tovtest::run_result r = print_on("|sleep " + seconds + "; true");
    expect_given_up(r, "a command that never ends");
    EXPECT_FALSE(process_running("sleep" + std::string(1, '\0') + seconds + std::string(1, '\0')));
}

TEST(PrinterLimits, ADeviceThatTakesNoByteIsGivenUp) {
    temp_dir dir;
    // A FIFO that nobody reads: opening it for writing would wait for ever.
    ASSERT_EQ(mkfifo((dir / "lpt1").c_str(), 0666), 0);
    expect_given_up(print_on(dir / "lpt1"), "a FIFO nobody reads");
}

TEST(PrinterLimits, ASlowPrinterThatKeepsTakingBytesIsWaitedFor) {
    temp_dir dir;
    // A line a second, 36 lines in all: longer than the limit, but never a
    // pause as long as it.
    const tovtest::run_result r =
        print_on("|while IFS= read -r line; do sleep 1; echo \"$line\" >> '" + (dir / "printed") + "'; done",
                 {"header=9", "body=27"});
    ASSERT_EQ(r.exit_code, 0);
    ASSERT_EQ(r.frames.size(), 3u) << tovtest::screen(r.frames.at(1));
    EXPECT_TRUE(tovtest::shows_words(r.frames[1], "Print/Save Options"));
    std::ifstream in(dir / "printed");
    const std::string printed((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(printed.find("line 27"), std::string::npos) << printed;
}

}  // namespace
}  // namespace logreview
