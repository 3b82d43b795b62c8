// The report program in a real terminal: tmux runs it in an 80x25 pane,
// capture-pane reads what the terminal shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string run_command(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

class TerminalRun : public ::testing::Test {
protected:
    std::string socket;
    fs::path dir;

    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "tmux is not installed";
        }
        socket = "tovtest-" + std::to_string(getpid());
        dir = fs::temp_directory_path() / socket;
        fs::remove_all(dir);
        fs::create_directories(dir / "CLASSES" / "SMITH" / "TOVSCI");
        std::ofstream(dir / "CLASSES" / "SMITH" / "TOVSCI" / "TOVSCI.ITM", std::ios::binary) << "xxScience^";
    }
    void TearDown() override {
        if (!socket.empty()) {
            std::system(("tmux -L " + socket + " kill-server >/dev/null 2>&1").c_str());
            fs::remove_all(dir);
        }
    }

    std::string tmux(const std::string& args) { return run_command("tmux -L " + socket + " " + args + " 2>&1"); }

    // Starts an 80x25 tmux pane that runs the shell script.
    void start(const std::string& script) {
        std::ofstream(dir / "run.sh") << script;
        tmux("new-session -d -s t -x 80 -y 25 env TERM=xterm-256color LANG=C.UTF-8 sh " +
             (dir / "run.sh").string());
    }

    std::string pane() { return tmux("capture-pane -p -t t"); }

    // Waits until the pane shows `text`; false after about five seconds.
    bool wait_for(const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (pane().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST_F(TerminalRun, ShowsBoxTakesEscAndLeavesTerminalClean) {
    std::string program = std::string(TOV_BIN_DIR) + "/tovreprt";
    std::string d = dir.string();
    // The shell notes the terminal modes before and after the run.
    std::string script = "cd " + d + "; stty -g > before; echo READY; " +
                         "env C=NOPE D=SMITH ID=root TOV_DRIVE_T=" + d + " " + program +
                         "; echo \"rc=$?\" > rc; stty -g > after; echo FINISHED; sleep 60\n";
    start(script);
    ASSERT_TRUE(wait_for("FILE ERROR")) << pane();
    std::string shown = pane();
    EXPECT_NE(shown.find("╔══════════════════════╗"), std::string::npos) << shown;
    EXPECT_NE(shown.find(".ITM file could"), std::string::npos) << shown;
    EXPECT_NE(shown.find("[Esc]=Continue."), std::string::npos) << shown;
    EXPECT_EQ(shown.find("READY"), std::string::npos) << "the program draws on its own screen";

    tmux("send-keys -t t Escape");
    ASSERT_TRUE(wait_for("FINISHED")) << pane();
    shown = pane();
    EXPECT_NE(shown.find("READY"), std::string::npos) << "the shell's screen is back";
    EXPECT_EQ(shown.find("FILE ERROR"), std::string::npos) << shown;
    std::ifstream rc(dir / "rc");
    std::string code;
    rc >> code;
    EXPECT_EQ(code, "rc=1");
    std::ifstream before(dir / "before"), after(dir / "after");
    std::string b, a;
    before >> b;
    after >> a;
    EXPECT_FALSE(b.empty());
    EXPECT_EQ(a, b) << "terminal modes restored";
}

TEST_F(TerminalRun, TerminalIsRestoredWhenTheProgramIsKilled) {
    std::string program = std::string(TOV_BIN_DIR) + "/tovreprt";
    std::string d = dir.string();
    std::string script = "cd " + d + "; stty -g > before; " +
                         "env C=NOPE D=SMITH ID=root TOV_DRIVE_T=" + d + " " + program +
                         " & echo $! > pid; wait; stty -g > after; echo FINISHED; sleep 60\n";
    start(script);
    ASSERT_TRUE(wait_for("FILE ERROR")) << pane();
    std::ifstream pid_file(dir / "pid");
    std::string pid;
    pid_file >> pid;
    ASSERT_FALSE(pid.empty());
    std::system(("kill -TERM " + pid).c_str());
    ASSERT_TRUE(wait_for("FINISHED")) << pane();
    std::string b, a;
    std::ifstream(dir / "before") >> b;
    std::ifstream(dir / "after") >> a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(pane().find("FILE ERROR"), std::string::npos);
}

}  // namespace
