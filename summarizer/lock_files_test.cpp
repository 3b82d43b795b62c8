// tovtally takes a semaphore for its summary directory and one for each log
// it deletes or cuts: every lock file goes again when the run lets go, so
// runs night after night leave the semaphore directory empty.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/test_support.h"
#include "summarizer/test_support.h"
#include "tests/support/program_run.h"
#include "tools/demo_class.h"

namespace summarizer::testing {
namespace {

TEST(LockFiles, NoneIsLeftAfterARun) {
    scratch s;
    const fs::path tree = s.root / "tree", semaphores = s.root / "semaphores";
    demo::demo_options options;
    options.students = 4;
    ASSERT_EQ(demo::generate_class(options, tree.string()), 0);
    const std::string class_dir =
        (tree / "server" / "CLASSES" / demo::demo_teacher_id / demo::demo_class_id).string() + "/";
    const std::string sums = s.dir("sums");
    platform::testing::scoped_env where("TOV_SEMAPHORES", semaphores.string());
    // Logs and summaries in one directory (the logs stay), twice, then into
    // another directory, where each log is deleted under its semaphore.
    const std::pair<std::string, std::string> runs[] = {{class_dir, class_dir}, {class_dir, class_dir}, {class_dir, sums}};
    for (const auto& [logs, summaries] : runs) {
        tovtest::run_options o;
        o.program = TOV_BIN_DIR "/tovtally";
        o.args = {logs, summaries};
        o.scripted = false;
        const tovtest::run_result r = tovtest::run_program(o);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        ASSERT_TRUE(fs::exists(semaphores));  // the run used them
        EXPECT_EQ(tovtest::directory_entries(semaphores), std::vector<std::string>{}) << summaries;
    }
    EXPECT_FALSE(fs::exists(class_dir + formats::user_file_name(demo::demo_roster(options)[0].user_id, '@')));
}

}  // namespace
}  // namespace summarizer::testing
