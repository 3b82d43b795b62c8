#include <gtest/gtest.h>

#include "platform/printer.h"
#include "platform/test_support.h"

namespace platform {
namespace {

using testing::read_file;
using testing::scoped_env;
using testing::temp_dir;

constexpr int ready = printer_not_busy | printer_selected;

int print(const std::string& text) {
    int status = ready;
    for (unsigned char c : text) {
        status = printer_put(c);
        if (status & printer_io_error) {
            break;
        }
    }
    return status;
}

TEST(printer, FileOrDeviceReceivesTheBytes) {
    temp_dir dir;
    scoped_env lpt("TOV_LPT1", dir / "lpt1.out");
    EXPECT_EQ(printer_initialise(), ready);
    EXPECT_EQ(print("Page 1\r\n\x0C"), ready);
    EXPECT_EQ(printer_finish(), 0);
    EXPECT_EQ(print("second job\n"), ready);
    EXPECT_EQ(printer_finish(), 0);
    EXPECT_EQ(read_file(dir / "lpt1.out"), "Page 1\r\n\x0C" "second job\n");
}

TEST(printer, CommandReceivesTheBytesOnItsInput) {
    temp_dir dir;
    scoped_env lpt("TOV_LPT1", "|cat > '" + (dir / "printed") + "'");
    EXPECT_EQ(printer_status_byte(), ready);
    EXPECT_EQ(print("ABC\r\n"), ready);
    EXPECT_EQ(printer_finish(), 0);
    EXPECT_EQ(read_file(dir / "printed"), "ABC\r\n");
}

TEST(printer, FailuresAreAPrinterThatIsNotReady) {
    temp_dir dir;
    const std::string big(200000, 'x');  // more than a pipe holds
    const std::string targets[] = {
        dir / "no/such/dir/lpt1",
        "|exit 3",
        "|cat > '" + (dir / "no/such/dir/out") + "'",
        "|no-such-printer-command-xyz",
    };
    for (const std::string& target : targets) {
        scoped_env lpt("TOV_LPT1", target);
        int status = print(big);
        EXPECT_TRUE(status & printer_io_error) << target;
        EXPECT_FALSE(status & printer_not_busy) << target;
        EXPECT_NE(printer_finish(), 0) << target;
    }
    // A command that takes everything and then fails is reported at the end.
    scoped_env lpt("TOV_LPT1", "|cat > /dev/null; exit 1");
    EXPECT_EQ(print("short"), ready);
    EXPECT_NE(printer_finish(), 0);
    // What the command writes itself does not reach the screen.
    {
        scoped_env noisy("TOV_LPT1", "|cat; echo noise >&2");
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        print("printed");
        EXPECT_EQ(printer_finish(), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
    // The next job starts afresh.
    scoped_env good("TOV_LPT1", dir / "ok");
    EXPECT_EQ(print("ok"), ready);
    EXPECT_EQ(printer_finish(), 0);
}

}  // namespace
}  // namespace platform
