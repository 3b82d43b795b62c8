#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "toolkit/toolkit.h"

namespace toolkit {

// Under AddressSanitizer an allocation that cannot be granted must come back
// as a null pointer, as the C library gives it, not end the process.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {

// Identities as programs give them: the report program's without, the
// others' with a line break before the message.
const program_identity report_program{
    .name = "fataltest", .ident = " TOVREPRT:  Student Log Review Program", .message_on_a_new_line = false};
const program_identity description_editor{
    .name = "fataltest", .ident = "TOVCDESC Allow Update of Class Description", .message_on_a_new_line = true};
const program_identity batch_program{.name = "fataltest", .ident = "This Program", .message_on_a_new_line = true};

// Each case runs in a child of its own, without a terminal (batch mode), so
// the fatal message comes on standard error.
void start_without_terminal(const program_identity& identity) {
    setsid();
    program_start(identity, false);
}

// A real division instruction, which the processor traps.
__attribute__((noinline, no_sanitize("undefined"))) int divide(int a, int b) {
    volatile int dividend = a;
    volatile int divisor = b;
    return dividend / divisor;
}

class FatalStop : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(FatalStop, ExhaustedMemoryShowsThreeLinesAndExitsThree) {
    EXPECT_EXIT(
        {
            start_without_terminal(report_program);
            alloc_or_stop(SIZE_MAX / 4);
        },
        ::testing::ExitedWithCode(3),
        "Not enough memory available for\n TOVREPRT:  Student Log Review Program\nPress any key\n$");
}

TEST_F(FatalStop, OtherProgramsStartTheMessageOnANewLine) {
    EXPECT_EXIT(
        {
            start_without_terminal(description_editor);
            alloc_or_stop(SIZE_MAX / 4);
        },
        ::testing::ExitedWithCode(3),
        "\nNot enough memory available for\nTOVCDESC Allow Update of Class Description\nPress any key\n$");
}

TEST_F(FatalStop, DivisionByZeroIsTrapped) {
    EXPECT_EXIT(
        {
            start_without_terminal(batch_program);
            volatile int zero = 0;
            std::printf("%d", divide(7, zero));
        },
        ::testing::ExitedWithCode(3), "^\nInteger divide by 0 in\nThis Program\nPress any key\n$");
}

TEST_F(FatalStop, BreakStopsAtTheNextKeyboardOperation) {
    EXPECT_EXIT(
        {
            start_without_terminal(report_program);
            std::raise(SIGINT);  // Ctrl-C stands for Ctrl-Break
            wait_key();
        },
        ::testing::ExitedWithCode(3), "^Break in  TOVREPRT:  Student Log Review Program\nPress any key\n$");
}

TEST_F(FatalStop, IgnoredBreakIsRememberedButNeverActedOn) {
    EXPECT_EXIT(
        {
            start_without_terminal(report_program);
            ignore_break();
            std::raise(SIGINT);
            wait_key();
            check_break();
            exit_program(0);
        },
        ::testing::ExitedWithCode(0), "^$");
}

TEST(Allocation, BlocksAreZeroFilled) {
    auto* block = static_cast<unsigned char*>(alloc_or_stop(4096));
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(block[i], 0);
    std::free(block);
}

}  // namespace

}  // namespace toolkit
