// The summarizer on a terminal: every log's progress box is on the screen
// while it is worked on, and stays there for its hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <optional>

#include "formats/user_id.h"
#include "summarizer/semaphore_hold.h"
#include "tests/support/tmux_pane.h"
#include "tools/demo_class.h"

namespace {

TEST(SummarizerTerminal, ProgressBoxIsShownWhileTheLogIsHeld) {
    TOV_SKIP_WITHOUT_TMUX();
    tovtest::tmux_pane pane("tally");
    demo::demo_options options;
    options.students = 1;
    options.runs = 3;
    const auto roster = demo::demo_roster(options);
    std::filesystem::create_directories(pane.dir() / "logs");
    std::filesystem::create_directories(pane.dir() / "sums");
    const auto log = demo::student_log_bytes(options, 0);
    // The stream is a temporary, closed at the end of this statement, so the log is complete on
    // disk before the program starts.
    std::ofstream(pane.dir() / "logs" / formats::user_file_name(roster[0].user_id, '@'), std::ios::binary)
        .write(reinterpret_cast<const char*>(log.data()), static_cast<std::streamsize>(log.size()));
    pane.run(std::string(TOV_BIN_DIR) + "/tovtally logs/ sums/");
    // Waiting for the heading first matters: the next check looks at the screen once, without
    // waiting, and relies on the box still being held there.
    ASSERT_TRUE(pane.wait_for("Processing log data for:")) << pane.text();
    EXPECT_NE(pane.text().find("Please wait..."), std::string::npos) << pane.text();
    ASSERT_TRUE(pane.wait_for("FINISHED")) << pane.text();
    EXPECT_EQ(pane.read_file("rc"), "rc=0");
    EXPECT_FALSE(std::filesystem::is_empty(pane.dir() / "sums"));
}

// A second run waits for the one that holds the summary directory, with a
// notice naming it, and goes on when it is let go.
TEST(SummarizerTerminal, SecondRunWaitsWithANotice) {
    if (!tovtest::tmux_available()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    tovtest::tmux_pane pane("tally-wait");
    std::filesystem::create_directories(pane.dir() / "logs");
    std::filesystem::create_directories(pane.dir() / "sums");
    const std::string semaphores = (pane.dir() / "semaphores").string();
    // The value is copied into a string because the pointer from getenv may no longer hold after
    // setenv; the copy is put back at the end.
    const char* outer = std::getenv("TOV_SEMAPHORES");
    const std::string old = outer != nullptr ? outer : "";
    // The test process and the command in the pane must use the same semaphores, or the hold taken
    // here would not stop the second run.
    setenv("TOV_SEMAPHORES", semaphores.c_str(), 1);
    // An optional lets the hold be released in the middle of the test, with reset, instead of at
    // the end of the scope.
    std::optional<summarizer::semaphore_hold> other(std::in_place);
    ASSERT_EQ(summarizer::hold_summary_directory((pane.dir() / "sums").string() + "/", 0, &*other), 0);
    // The exit code is written before FINISHED appears, so the file can be read once that word is
    // seen. The sleep keeps the pane open for the checks.
    pane.start("cd " + pane.dir().string() + "; TOV_SEMAPHORES=" + semaphores + " " + TOV_BIN_DIR +
               "/tovtally logs/ sums/; echo \"rc=$?\" > rc; echo FINISHED; sleep 60\n");
    // These checks do not return on failure, so the hold is still released and the environment
    // restored below.
    EXPECT_TRUE(pane.wait_for("folding into:")) << pane.text();
    EXPECT_NE(pane.text().find("Please wait"), std::string::npos) << pane.text();
    EXPECT_NE(pane.text().find("Another run is"), std::string::npos) << pane.text();
    EXPECT_NE(pane.text().find("sums/"), std::string::npos) << pane.text();
    other.reset();
    EXPECT_TRUE(pane.wait_for("FINISHED")) << pane.text();
    EXPECT_EQ(pane.read_file("rc"), "rc=0");
    if (outer != nullptr)
        setenv("TOV_SEMAPHORES", old.c_str(), 1);
    else
        unsetenv("TOV_SEMAPHORES");
}

}  // namespace
