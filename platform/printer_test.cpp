/*
 * Exercises the LPT1 port through whole jobs, and the two functions that turn a job's bytes into
 * plain text and lp options. The port tests point TOV_LPT1 at a file or command in a scratch
 * directory, send bytes with print and read back what arrived; the print-system tests put a script
 * named lp on PATH instead. The port is one per process and reads TOV_LPT1 only when it opens, so
 * a job has to be ended with printer_finish before a new setting counts.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>

#include "platform/print_job.h"
#include "platform/printer.h"
#include "platform/test_support.h"

namespace platform {
namespace {

using testing::read_text;
using testing::scoped_env;
using testing::temp_dir;

constexpr int ready = printer_not_busy | printer_selected;

// Stops at the first I/O error, since the port then refuses bytes until printer_finish. An empty
// text gives ready without opening the port.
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
    // The first byte opens the port again without printer_initialise, and O_APPEND puts this job
    // after the first.
    EXPECT_EQ(print("second job\n"), ready);
    EXPECT_EQ(printer_finish(), 0);
    EXPECT_EQ(read_text(dir / "lpt1.out"), "Page 1\r\n\x0C" "second job\n");
}

TEST(printer, CommandReceivesTheBytesOnItsInput) {
    temp_dir dir;
    scoped_env lpt("TOV_LPT1", "|cat > '" + (dir / "printed") + "'");
    EXPECT_EQ(printer_status_byte(), ready);
    EXPECT_EQ(print("ABC\r\n"), ready);
    EXPECT_EQ(printer_finish(), 0);
    EXPECT_EQ(read_text(dir / "printed"), "ABC\r\n");
}

TEST(printer, FailuresAreAPrinterThatIsNotReady) {
    temp_dir dir;
    // With only a few bytes, all could fit in the pipe before the shell has ended, and the status
    // would still be ready.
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
        // The failure met while sending still counts here, and the call resets the port so that
        // the next target is opened.
        EXPECT_NE(printer_finish(), 0) << target;
    }
    // A command that takes everything and then fails is reported at the end.
    scoped_env lpt("TOV_LPT1", "|cat > /dev/null; exit 1");
    // cat runs until its input closes, which happens in printer_finish, so the exit code 1 cannot
    // show while bytes are sent.
    EXPECT_EQ(print("short"), ready);
    EXPECT_NE(printer_finish(), 0);
    // What the command writes itself does not reach the screen.
    {
        scoped_env noisy("TOV_LPT1", "|cat; echo noise >&2");
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // The first byte starts the command, so both captures have to be in place before it.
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

namespace platform {
namespace {

using testing::read_text;
using testing::scoped_env;
using testing::temp_dir;
using testing::write_file;

TEST(PrintJob, PlainTextForThePrintSystem) {
    struct {
        std::string bytes;
        std::string text;
        bool condensed;
        int longest_page;
    } cases[] = {
        {"Page 1\r\nline\r\n\x12\x0C", "Page 1\nline\n", false, 2},
        {"\x0F\r\nwide\r\n\x0C" "two\r\n\x12\x0C", "\nwide\n\ftwo\n", true, 2},
        {"Ren\x82" " \xC9\xCD\xBB\r\n", "René ╔═╗\n", false, 1},
        {"a\tb\x07\x1B\r\n", "a\tb\n", false, 1},
        {"\x12\x0C", "", false, 0},
        {"", "", false, 0},
        {"\x0C\x0Clast\r\n  \r\n\r\n\x0C\x0C", "last\n", false, 1},
        {"no line end", "no line end\n", false, 1},
    };
    // In the second case SI sets condensed and the later DC2 does not clear it. The empty first
    // line stays, because only form feeds are cut from the front; the pages then count 2 lines and
    // 1, so the longest is 2.
    for (const auto& c : cases) {
        plain_text_job job = make_plain_text_job(c.bytes);
        EXPECT_EQ(job.text, c.text) << c.bytes;
        EXPECT_EQ(job.condensed, c.condensed) << c.bytes;
        EXPECT_EQ(job.longest_page, c.longest_page) << c.bytes;
    }
}

TEST(PrintJob, OptionsFitTheLongestPageOnASheet) {
    auto options = [](bool condensed, int lines) {
        plain_text_job job;
        job.condensed = condensed;
        job.longest_page = lines;
        std::string joined;
        for (const std::string& o : print_job_options(job)) joined += o + " ";
        return joined;
    };
    // The spacing is lines * 10 / 95 rounded up, but at least 6: 56 lines give 654 / 95 = 6, 59
    // give 684 / 95 = 7. The most that fits at 6 is 57 lines.
    EXPECT_EQ(options(false, 56), "-o document-format=text/plain -o lpi=6 ");
    EXPECT_EQ(options(true, 61), "-o document-format=text/plain -o cpi=17 -o lpi=7 ");
    EXPECT_EQ(options(false, 59), "-o document-format=text/plain -o lpi=7 ");
}

// A stand-in for lp on PATH that keeps its arguments and the job's text.
class PrintCommand : public ::testing::Test {
protected:
    temp_dir dir;
    std::unique_ptr<scoped_env> path;
    std::unique_ptr<scoped_env> lpt1 = std::make_unique<scoped_env>("TOV_LPT1", nullptr);

    // The empty loop leaves the last argument in $last, which is the job's file after "--". The
    // script has to copy it, as the file is unlinked once lp ends. PATH keeps the system
    // directories so that the script finds cat.
    void fake_lp(int exit_code) {
        std::string script = "#!/bin/sh\necho \"$@\" >> '" + (dir / "args") + "'\n" +
                             "for last; do :; done\ncat \"$last\" >> '" + (dir / "printed") +
                             "'\nexit " + std::to_string(exit_code) + "\n";
        write_file(dir / "lp", script);
        chmod((dir / "lp").c_str(), 0755);
        path = std::make_unique<scoped_env>("PATH", dir.path() + ":/usr/bin:/bin");
    }
};

TEST_F(PrintCommand, EachJobGoesToLpAsPlainText) {
    fake_lp(0);
    EXPECT_EQ(print("\x0F" "WIDE\r\n\x0C" "PAGE 2\r\n\x12\x0C"), ready);
    EXPECT_FALSE(std::ifstream(dir / "printed").good()) << "nothing goes out before the job ends";
    EXPECT_EQ(printer_finish(), 0);
    EXPECT_EQ(print("Ren\x82\r\n\x12\x0C"), ready);
    EXPECT_EQ(printer_finish(), 0);
    EXPECT_EQ(read_text(dir / "printed"), "WIDE\n\fPAGE 2\nRené\n");
    std::string args = read_text(dir / "args");
    std::string first = args.substr(0, args.find('\n'));
    EXPECT_NE(first.find("-o cpi=17"), std::string::npos) << first;
    EXPECT_NE(first.find("-o document-format=text/plain"), std::string::npos) << first;
    std::string second = args.substr(args.find('\n') + 1);
    // Condensed print belongs to one job: the SI of the first does not carry over.
    EXPECT_EQ(second.find("cpi=17"), std::string::npos) << second;
    // A job with nothing to print does not reach the print system.
    print("\x12\x0C");
    EXPECT_EQ(printer_finish(), 0);
    EXPECT_EQ(read_text(dir / "args"), args);
}

TEST_F(PrintCommand, ARefusedJobIsAPrinterThatIsNotReady) {
    fake_lp(1);
    // Bytes are only collected until the job ends, so a refusal first shows in printer_finish.
    EXPECT_EQ(print("x\r\n"), ready);
    EXPECT_NE(printer_finish(), 0);
    // No print system at all.
    // The stand-in's PATH goes first: dropped after the new one was set, it
    // would put back the PATH before it, where a real lp may take the job.
    path.reset();
    path = std::make_unique<scoped_env>("PATH", dir / "nowhere");
    EXPECT_EQ(print("x\r\n"), ready);
    EXPECT_NE(printer_finish(), 0);
}

}  // namespace
}  // namespace platform
