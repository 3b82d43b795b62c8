// Files of the class that are there but cannot be read, as the teacher meets
// them on a shared server: no read permission (the program run as another
// user than the files' owner), or a directory, FIFO, socket or device in
// the file's place. Nothing hangs, nothing is passed over in silence.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>

#include "logreview/parent_report_run.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;
using logreview_test::ParentReport;
using logreview_test::today_period;
using tovtest::shows_words;

// What may stand in a file's place.
enum class odd { unreadable, directory, fifo, socket, device };

struct odd_case {
    odd kind;
    const char* name;
};

const odd_case odd_cases[] = {
    {odd::unreadable, "no read permission"},
    {odd::directory, "a directory"},
    {odd::fifo, "a FIFO"},
    {odd::socket, "a socket"},
    {odd::device, "a device"},
};

// Puts the odd entry at `path` (which holds nothing yet, or a file to keep
// from the program's user).
void make_odd(odd kind, const fs::path& path) {
    switch (kind) {
        case odd::unreadable:
            std::ofstream(path, std::ios::binary) << "bytes";
            fs::permissions(path, fs::perms::none);
            break;
        case odd::directory:
            fs::create_directory(path);
            break;
        case odd::fifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
            break;
        case odd::socket: {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ASSERT_LT(path.string().size(), sizeof address.sun_path);
            std::strcpy(address.sun_path, path.c_str());
            ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            close(fd);
            break;
        }
        case odd::device:
            fs::create_symlink("/dev/zero", path);
            break;
    }
}

class OddFiles : public ParentReport {
protected:
    void SetUp() override {
        ParentReport::SetUp();
        // The tree is open to the user the program runs as; what must hang
        // is given up on.
        fs::permissions(root, fs::perms(0755));
        uid = tovtest::unprivileged_user();
        time_limit = 20;
    }
};

TEST_F(OddFiles, ALogThatCannotBeReadIsNamedListedWithLogsAndGivesAnEmptyReport) {
    for (const odd_case& c : odd_cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / log_name("DOEA"));
        roster({{"Doe, Ann", "DOEA"}, {"Poe, Ed", "POEE"}});  // Poe has no log at all
        make_odd(c.kind, root / log_name("DOEA"));
        // The box of the collection, Ins and F10, the box of the report, F10
        // from the empty report, N to the question, the next collection's
        // box, then out.
        const std::string keys = today_period + "=x Ins F10 =x F10 =N =x Esc Esc Esc";
        const tovtest::run_result r = run_with(keys);
        ASSERT_EQ(r.exit_code, 0) << tovtest::screen(r.frames.back());
        ASSERT_EQ(r.frames.size(), logreview_test::key_reads(keys) + 1);
        const std::size_t box = 2;  // after the period screen's two keys
        for (std::size_t at : {box, box + 3, box + 6}) {
            EXPECT_EQ(tovtest::box_text(r.frames[at]), "Log file for Ann Doe could not be read. [Esc]=Continue")
                << at << tovtest::screen(r.frames[at]);
        }
        // Listed with logs (the left pane), so that it can be marked; Poe,
        // without a log, on the right without a word.
        const tovtest::frame& lists = r.frames[box + 1];
        EXPECT_NE(tovtest::text_at(lists, 5, 3, 36).find("Doe, Ann"), std::string::npos) << tovtest::screen(lists);
        EXPECT_NE(tovtest::text_at(lists, 5, 42, 36).find("Poe, Ed"), std::string::npos);
        // The report: its heading, no line.
        const tovtest::frame& report = r.frames[box + 4];
        EXPECT_TRUE(shows_words(report, "STUDENT: Ann Doe")) << tovtest::screen(report);
        EXPECT_TRUE(shows_words(report, "Line 1 of 0")) << tovtest::screen(report);
        EXPECT_TRUE(shows_words(r.frames[box + 5], "Would you like to review them again?"));
    }
}

TEST_F(OddFiles, ARosterThatCannotBeReadIsAFailedReadNotAnEmptyClass) {
    // Menu items 1 (the parent report) and 3 (the class roster).
    for (const char* menu : {"Enter", "Down Down F10"}) {
        for (const odd_case& c : odd_cases) {
            SCOPED_TRACE(std::string(c.name) + " for " + menu);
            fs::remove_all(root / "CLASSES/SMITH/SCI/SCI.USE");
            make_odd(c.kind, root / "CLASSES/SMITH/SCI/SCI.USE");
            const std::string period = std::string(menu) == "Enter" ? " F10" : "";
            const tovtest::run_result r = run_with(std::string(menu) + period + " =x");
            // The read failure's box; the flow, and so the program, ends.
            EXPECT_EQ(r.exit_code, 0);
            ASSERT_GE(r.frames.size(), 2u);
            const tovtest::frame& box = r.frames[r.frames.size() - 2];
            EXPECT_EQ(tovtest::box_text(box), "FILE ERROR Could not read file. [Esc]=Continue") << tovtest::screen(box);
            EXPECT_TRUE(shows_words(r.frames.back(), "Please wait..."));
        }
    }
    // A missing roster is still an empty class.
    fs::remove_all(root / "CLASSES/SMITH/SCI/SCI.USE");
    const tovtest::run_result r = run_with("Down Down F10 =x Esc");
    ASSERT_GE(r.frames.size(), 4u);
    EXPECT_EQ(tovtest::box_text(r.frames[3]), "There are no students in this class... [Esc]=Continue.")
        << tovtest::screen(r.frames[3]);
}

TEST_F(OddFiles, AnItemOrHelpFileThatCannotBeReadIsAsAMissingOne) {
    const struct {
        const char* file;
        const char* keys;
        int exit_code;
        std::size_t frame;  // the frame of the box
        const char* box;
    } files[] = {
        // The item file: the program cannot start.
        {"CLASSES/SMITH/SCI/SCI.ITM", "=x", 1, 0, "FILE ERROR .ITM file could not be opened... [Esc]=Continue."},
        // The main menu's help file: F1 gives no help.
        {"TOVREPRT.HLP", "F1 Esc Esc", 0, 1, "No help available. [Esc]=Exit Help"},
    };
    for (const auto& f : files) {
        for (const odd_case& c : odd_cases) {
            SCOPED_TRACE(std::string(c.name) + " as " + f.file);
            fs::remove_all(root / f.file);
            make_odd(c.kind, root / f.file);
            const tovtest::run_result r = run_with(f.keys);
            EXPECT_EQ(r.exit_code, f.exit_code);
            ASSERT_GT(r.frames.size(), f.frame);
            EXPECT_EQ(tovtest::box_text(r.frames[f.frame]), f.box) << tovtest::screen(r.frames[f.frame]);
        }
        fs::remove_all(root / f.file);
        if (std::string(f.file) == "CLASSES/SMITH/SCI/SCI.ITM") {
            std::ofstream(root / f.file, std::ios::binary) << "\x01\x02Grade 5 Science^rest";
        }
    }
}

}  // namespace
}  // namespace logreview
