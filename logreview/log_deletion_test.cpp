// The deletion of a log waits for the log's semaphore while another process
// holds it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "formats/log_builder.h"
#include "formats/roster.h"
#include "formats/user_id.h"
#include "logreview/class_tree_test.h"
#include "platform/named_semaphores.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;
using LogDeletion = logreview_test::ClassTreeRun;

TEST_F(LogDeletion, WaitsForTheLogsSemaphoreHeldByAnotherProcess) {
    std::vector<std::uint8_t> roster;
    formats::encode_roster_record({"Doe, Ann", "DOEA", "\\STUDENTS\\MENUS\\DOEA"}, &roster);
    write("CLASSES/SMITH/SCI/SCI.USE", std::string(roster.begin(), roster.end()));
    std::vector<std::uint8_t> log;
    formats::log_block_builder run("MATH", 10, 0, 10, 20);
    run.text(formats::TUPLE_PROGRAM_TITLE, "Math");
    run.append_to(&log);
    const std::string name = formats::user_file_name("DOEA", '@');
    write(name, std::string(log.begin(), log.end()));

    // The semaphores of this test alone, for the program and the holder.
    const fs::path semaphores = root / "semaphores";
    setenv("TOV_SEMAPHORES", semaphores.c_str(), 1);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        std::uint32_t handle = 0;
        if (platform::named_semaphore_open(name.c_str(), 1, &handle) != 0 ||
            platform::named_semaphore_wait(handle, 0) != 0 || ::write(ready[1], "x", 1) != 1) {
            _exit(1);
        }
        sleep(1);
        platform::named_semaphore_close(handle);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    // All activity, Del on the student, F10, Y; then back to the menu and out.
    tovtest::run_result r = run_class("Enter Down Down Down Down F10 Del F10 =Y Esc Esc Esc");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(fs::exists(root / name));
    EXPECT_GE(seconds, 0.9);
}

}  // namespace
}  // namespace logreview
