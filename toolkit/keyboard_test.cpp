// Keyboard operations in scripted mode: each case runs in a child process of
// its own (a fresh program), with keys from TOV_KEYS and the screen frames in
// TOV_SCREEN.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "tests/support/program_run.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

class ScriptedKeys : public ::testing::Test {
protected:
    std::string screen_path;
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        screen_path = (std::filesystem::temp_directory_path() /
                       // The same name in the parent and in the child that the death
                       // test starts; one per build directory.
                       ("tovkeys-" + std::to_string(std::hash<std::string>{}(TOV_BIN_DIR)) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                          .string();
        std::filesystem::remove(screen_path);
    }
    void TearDown() override { std::filesystem::remove(screen_path); }

    void start(const char* keys) {
        setenv("TOV_KEYS", keys, 1);
        setenv("TOV_SCREEN", screen_path.c_str(), 1);
        program_start(
            {.name = "keytest", .ident = " TOVREPRT:  Student Log Review Program", .message_on_a_new_line = false},
            true);
    }
};

TEST_F(ScriptedKeys, WaitKeyInRefusesOtherKeysWithTheBeep) {
    EXPECT_EXIT(
        {
            start("=x F10 =y");
            exit_program(wait_key_in("YyNn"));
        },
        ::testing::ExitedWithCode('y'), "");
    auto frames = tovtest::read_frames(screen_path);
    ASSERT_EQ(frames.size(), 4u);  // three key waits and the exit
    EXPECT_EQ(frames[0].beeps, std::vector<std::string>{"beep 300 4"});
    EXPECT_EQ(frames[1].beeps, std::vector<std::string>{"beep 300 4"});
    EXPECT_TRUE(frames[2].beeps.empty());
    EXPECT_EQ(frames[3].kind, "exit");
}

TEST_F(ScriptedKeys, WaitKeyInGivesScanCodeOfExtendedKey) {
    EXPECT_EXIT(
        {
            start("Enter F10");
            exit_program(wait_key_in(scan_keys<key_f10>));
        },
        ::testing::ExitedWithCode(0x44), "");
}

TEST_F(ScriptedKeys, KeyValues) {
    EXPECT_EXIT(
        {
            start("Enter F10 Up CtrlHome Break Esc");
            ignore_break();
            // Every key read is written out, so a wrong one shows which.
            for (int i = 0; i < 5; ++i) std::fprintf(stderr, "%04x ", static_cast<unsigned>(wait_key()));
            exit_program(0);
        },
        ::testing::ExitedWithCode(0), "^000d 4400 4800 7700 001b $");  // Break is discarded
}

TEST_F(ScriptedKeys, PollingNeverFindsAKeyWaiting) {
    EXPECT_EXIT(
        {
            start("Enter");
            exit_program(poll_key() == key_none && wait_key() == key_enter ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ScriptedKeys, BreakDuringKeyWaitStopsTheProgram) {
    EXPECT_EXIT(
        {
            start("Break Enter");
            wait_key();
            exit_program(0);
        },
        ::testing::ExitedWithCode(3), "");
    auto frames = tovtest::read_frames(screen_path);
    ASSERT_EQ(frames.size(), 3u);  // the wait, "Press any key", the exit
    EXPECT_EQ(tovtest::row(frames[1], 1), "Break in  TOVREPRT:  Student Log Review Program");
    EXPECT_EQ(tovtest::row(frames[1], 2), "Press any key");
}

TEST_F(ScriptedKeys, MessageBoxStaysUntilRemoved) {
    EXPECT_EXIT(
        {
            start("Esc");
            const char* text = "$tFILE ERROR$tLog file could not be opened.$b[Esc]=Continue$b";
            show_message(text, std::strlen(text), '$', 'E');
            wait_key();
            remove_message();
            remove_message();  // twice: the same background again
            exit_program(0);
        },
        ::testing::ExitedWithCode(0), "");
    auto frames = tovtest::read_frames(screen_path);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(tovtest::row(frames[0], 10), "                           ║       FILE ERROR       ║");
    EXPECT_EQ(tovtest::screen(frames[1]), "");
}

}  // namespace

}  // namespace toolkit
