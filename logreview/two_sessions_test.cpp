// Two sessions on one class at once, as two teachers (or one teacher at two
// workstations) meet them, or a session and a summarizer run: one session
// is held at a chosen file operation (the fault hook) while the other runs
// whole, so that the interleaving is the same at every run.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "logreview/parent_report_run.h"
#include "logreview/report_program.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;
using namespace logreview_test;
using tovtest::shows_words;

// The child's side of a held session: its first operation of the kind
// tells the test through one pipe and waits for a byte on the other.
platform::file_op held_op;
int ready_fd = -1;
int go_fd = -1;

int hold_once(platform::file_op op, const std::string&) {
    if (op == held_op && ready_fd >= 0) {
        char byte = 1;
        if (write(ready_fd, &byte, 1) != 1 || read(go_fd, &byte, 1) != 1) std::_Exit(125);
        close(ready_fd);
        ready_fd = -1;
    }
    return 0;
}

// A session of the report program in a child of the test, with the
// environment a run of the fixture gets, held at its first `op`.
class held_session {
public:
    held_session(const fs::path& root, const fs::path& temporary, const std::string& keys, platform::file_op op)
        : screen_((temporary / "held-screen").string()) {
        int ready[2];
        int go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(go[1]);
            setsid();
            if (chdir(root.c_str()) != 0) std::_Exit(126);
            clearenv();
            setenv("PATH", "/usr/bin:/bin", 1);
            setenv("TOV_KEYS", keys.c_str(), 1);
            setenv("TOV_SCREEN", screen_.c_str(), 1);
            setenv("TOV_DRIVE_T", root.c_str(), 1);
            setenv("TOV_TODAY", "20261222", 1);
            setenv("TMPDIR", temporary.c_str(), 1);
            setenv("C", "SCI", 1);
            setenv("D", "SMITH", 1);
            setenv("ID", "root", 1);
            if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr)
                std::_Exit(126);
            held_op = op;
            ready_fd = ready[1];
            go_fd = go[0];
            const char* argv[] = {"tovreprt", nullptr};
            toolkit::program_start(identity, true);
            platform::set_fault_hook(hold_once);
            toolkit::exit_program(run_report_program(1, argv));
        }
        close(ready[1]);
        close(go[0]);
        ready_ = ready[0];
        go_ = go[1];
    }
    ~held_session() {
        if (pid_ > 0 && !finished_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (ready_ >= 0) close(ready_);
        if (go_ >= 0) close(go_);
    }

    // Whether the session reached the operation (within 30 seconds).
    bool held() {
        pollfd p{ready_, POLLIN, 0};
        char byte = 0;
        return pid_ > 0 && poll(&p, 1, 30000) == 1 && read(ready_, &byte, 1) == 1;
    }
    // Lets the session go on and waits for its end.
    tovtest::run_result finish() {
        char byte = 1;
        if (write(go_, &byte, 1) != 1) ADD_FAILURE() << "the session is gone";
        int status = 0;
        waitpid(pid_, &status, 0);
        finished_ = true;
        tovtest::run_result r;
        r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.frames = tovtest::read_frames(screen_);
        return r;
    }

    // Ends the held session as a closed terminal or a shutdown would.
    int terminate() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        finished_ = true;
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }

private:
    std::string screen_;
    pid_t pid_ = -1;
    int ready_ = -1;
    int go_ = -1;
    bool finished_ = false;
};

class TwoSessions : public ParentReport {
protected:
    tovtest::scratch_dir temporary_scratch{"tovreprt-tmp"};
    fs::path temporary = temporary_scratch.path();

    // The other session: the program as the fixture runs it, with its own
    // temporary directory (another workstation).
    tovtest::run_result other_session(const std::string& keys) {
        const tovtest::scratch_dir own("tovreprt-tmp");
        return run_with(keys, {{"TMPDIR", own.path()}});
    }
    bool shows_anywhere(const tovtest::run_result& r, const std::string& text) {
        for (const tovtest::frame& f : r.frames)
            if (shows_words(f, text) || tovtest::box_text(f).find(text) != std::string::npos) return true;
        return false;
    }
    static std::vector<fs::path> files_in(const fs::path& dir) {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path());
        return found;
    }
};

TEST_F(TwoSessions, EachSessionShowsItsOwnLongReport) {
    // 500 runs: a report of 1500 lines, past what the table holds.
    roster({{"Doe, Ann", "DOEA"}});
    log("DOEA", runs(500));
    const std::string keys = all_activity + "Ins F10 F10 =N" + leave;
    // The first session has written its report file whole and is about to
    // close it.
    held_session first(root, temporary, keys, platform::file_op::close);
    ASSERT_TRUE(first.held());
    // Meanwhile the courseware adds 100 runs, and a second session reviews
    // the same student from start to end.
    std::vector<std::uint8_t> longer = runs(600);
    log("DOEA", longer);
    const tovtest::run_result second = other_session(keys);
    ASSERT_EQ(second.exit_code, 0);
    const int second_report = frame_showing(second, "LOG ACTIVITY REPORT FOR PARENTS");
    ASSERT_GE(second_report, 0);
    EXPECT_TRUE(shows(second.frames[static_cast<std::size_t>(second_report)], "Line 1 of 1800"));

    const tovtest::run_result r = first.finish();
    EXPECT_EQ(r.exit_code, 0);
    const int report = frame_showing(r, "LOG ACTIVITY REPORT FOR PARENTS");
    ASSERT_GE(report, 0);
    const tovtest::frame& own = r.frames[static_cast<std::size_t>(report)];
    EXPECT_TRUE(shows(own, "Line 1 of 1500")) << tovtest::screen(own);
    EXPECT_EQ(tovtest::text_at(own, 9, 3, 48), "Math Blaster 1" + std::string(23, ' ') + "Run 1 done.");
    EXPECT_FALSE(shows_anywhere(r, "Could not read file."));
    EXPECT_FALSE(shows_anywhere(r, "Unable to delete"));
    // The lists came back after the question: the flow went on to its end.
    EXPECT_TRUE(shows_words(r.frames.at(r.frames.size() - 4), "Students With Logs"));
    // No report file is left, in the class directory or the temporary one.
    EXPECT_TRUE(files_in(temporary).size() == 1 && files_in(temporary)[0].filename() == "held-screen");
    for (const fs::path& p : files_in(root / "CLASSES/SMITH/SCI"))
        EXPECT_NE(p.filename().string().back(), 'R') << p;
}

TEST_F(TwoSessions, AReportFileGoesWithTheSessionThatMadeIt) {
    roster({{"Doe, Ann", "DOEA"}});
    log("DOEA", runs(2500));  // browsed from its file, which stays open
    // The key script ends while the report is shown: the program exits.
    const tovtest::run_result ended = run_with(all_activity + "Ins F10", {{"TMPDIR", temporary.string()}});
    EXPECT_EQ(ended.exit_code, 124);
    EXPECT_TRUE(shows(ended.frames.back(), "Line 1 of 400"));
    EXPECT_TRUE(files_in(temporary).empty());
    // Ended by a signal while its report file is being written.
    held_session held(root, temporary, all_activity + "Ins F10" + leave, platform::file_op::close);
    ASSERT_TRUE(held.held());
    ASSERT_EQ(files_in(temporary).size(), 2u);  // its screen and its report file
    EXPECT_EQ(held.terminate(), SIGTERM);
    ASSERT_EQ(files_in(temporary).size(), 1u);
    EXPECT_EQ(files_in(temporary)[0].filename(), "held-screen");
}

TEST_F(TwoSessions, ALogTheOtherSessionDeletedCountsAsDeleted) {
    roster({{"Adams, Amy", "ADAMSA"}, {"Doe, Ann", "DOEA"}});
    log("ADAMSA", runs(1));
    log("DOEA", runs(1));
    // The first session marks both logs for deletion and is held at the
    // first deletion, after both sessions collected the class.
    held_session first(root, temporary, all_activity + "Del Down Del F10 =Y =Y" + leave, platform::file_op::remove);
    ASSERT_TRUE(first.held());
    const tovtest::run_result second = other_session(all_activity + "Down Del F10 =Y" + leave);
    ASSERT_EQ(second.exit_code, 0);
    ASSERT_FALSE(fs::exists(root / log_name("DOEA")));

    const tovtest::run_result r = first.finish();
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_FALSE(shows_anywhere(r, "Unable to delete log file."));
    EXPECT_FALSE(fs::exists(root / log_name("ADAMSA")));
    // Collected again: both students are without logs now, and the session
    // goes on until the teacher leaves.
    const tovtest::frame& lists = r.frames.at(r.frames.size() - 4);
    EXPECT_TRUE(shows_words(lists, "Students Without Logs")) << tovtest::screen(lists);
    EXPECT_TRUE(shows(lists, "Highlighted Item 1 of 3")) << tovtest::screen(lists);
    EXPECT_TRUE(shows_words(r.frames.back(), "Please wait..."));
}

TEST_F(TwoSessions, ALogTheSummarizerFoldedBeforeItsReviewGivesAnEmptyReport) {
    // Adams's long report is built first; while it is, tovtally folds every
    // log of the class into summaries elsewhere and deletes the logs.
    roster({{"Adams, Amy", "ADAMSA"}, {"Doe, Ann", "DOEA"}});
    log("ADAMSA", runs(500));
    log("DOEA", runs(1));
    const std::string keys = all_activity + "Ins Down Ins F10 F10 =x F10 =N" + leave;
    held_session first(root, temporary, keys, platform::file_op::create);
    ASSERT_TRUE(first.held());
    fs::create_directories(root / "SUMS");
    tovtest::run_options tally;
    tally.program = std::string(TOV_BIN_DIR) + "/tovtally";
    tally.args = {root.string() + "/", (root / "SUMS").string() + "/"};  // the logs are in T:
    tally.scripted = false;
    tally.cwd = root.string();
    const tovtest::run_result folded = tovtest::run_program(tally);
    ASSERT_EQ(folded.exit_code, 0) << folded.err;
    ASSERT_FALSE(fs::exists(root / log_name("DOEA")));

    const tovtest::run_result r = first.finish();
    EXPECT_EQ(r.exit_code, 0);
    std::size_t box = 0;  // Adams's report, whole, then Doe's box
    while (box < r.frames.size() && !shows_words(r.frames[box], "STUDENT: Amy Adams")) ++box;
    ASSERT_LT(box, r.frames.size());
    EXPECT_TRUE(shows(r.frames[box], "Line 1 of 1500"));
    const tovtest::frame& warning = r.frames.at(box + 1);
    EXPECT_EQ(tovtest::box_text(warning), "Log file for Ann Doe could not be read. [Esc]=Continue")
        << tovtest::screen(warning);
    const tovtest::frame& empty = r.frames.at(box + 2);
    EXPECT_TRUE(shows_words(empty, "STUDENT: Ann Doe")) << tovtest::screen(empty);
    EXPECT_TRUE(shows(empty, "Line 1 of 0"));
    EXPECT_TRUE(shows_words(r.frames.at(box + 3), "Would you like to review them again?"));
    EXPECT_FALSE(shows_anywhere(r, "Log file could not be opened."));
}

}  // namespace
}  // namespace logreview
