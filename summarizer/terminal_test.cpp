// The summarizer on a terminal: every log's progress box is on the screen
// while it is worked on, and stays there for its hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/user_id.h"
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
    std::ofstream(pane.dir() / "logs" / formats::user_file_name(roster[0].user_id, '@'), std::ios::binary)
        .write(reinterpret_cast<const char*>(log.data()), static_cast<std::streamsize>(log.size()));
    pane.run(std::string(TOV_BIN_DIR) + "/tovtally logs/ sums/");
    ASSERT_TRUE(pane.wait_for("Processing log data for:")) << pane.text();
    EXPECT_NE(pane.text().find("Please wait..."), std::string::npos) << pane.text();
    ASSERT_TRUE(pane.wait_for("FINISHED")) << pane.text();
    EXPECT_EQ(pane.read_file("rc"), "rc=0");
    EXPECT_FALSE(std::filesystem::is_empty(pane.dir() / "sums"));
}

}  // namespace
