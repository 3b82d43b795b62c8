#include "logreview/line_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "platform/dos_files.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;

// A report file of numbered lines, opened as the viewer opens it, and a
// page drawn the way the list draws one: each row whose slot is empty asks
// the supplier for the rest of the page, then is read again from top_item.
class LineWindow : public ::testing::Test {
protected:
    fs::path path;
    int handle = 0;
    line_window window;
    int top = 0;
    static constexpr int rows = 19;

    void open(int lines) {
        path = fs::temp_directory_path() /
               ("tovreprt-window-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < lines; ++i) out << "report line " << i << "\r\n";
        out.close();
        ASSERT_EQ(platform::dos_open(path.string(), platform::dos_read_only, false, &handle), 0);
        ASSERT_TRUE(open_line_window(window, handle));
        top = 0;
    }
    void TearDown() override {
        if (handle != 0) platform::dos_close(handle);
        fs::remove(path);
    }

    std::vector<std::string> page() {
        std::vector<std::string> shown;
        for (int row = 0; row < rows; ++row) {
            int item = top + row;
            if (item >= window.count) break;
            if (window.items[static_cast<std::size_t>(item)] == nullptr) {
                supply_lines(window, item, top + rows - 1, top);
                item = top + row;
            }
            const char* text = window.items[static_cast<std::size_t>(item)];
            shown.push_back(text != nullptr ? text : "(empty)");
        }
        return shown;
    }
    // The number of the report line shown on the first row; the page must
    // show consecutive lines.
    int first_line_shown() {
        const std::vector<std::string> shown = page();
        const int first = std::stoi(shown.at(0).substr(12));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i], "report line " + std::to_string(first + static_cast<int>(i))) << "top " << top;
        }
        return first;
    }
    // Browse-mode PgDn and PgUp, Home and End of the list.
    bool page_down() {
        if (top + rows >= window.count) return false;
        top += rows;
        return true;
    }
    bool page_up() {
        if (top == 0) return false;
        top = top >= rows ? top - rows : 0;
        return true;
    }
};

TEST_F(LineWindow, HomeAndEndShowTheFirstAndLastLines) {
    open(100000);
    EXPECT_EQ(window.count, window_slots);
    EXPECT_EQ(first_line_shown(), 0);
    top = window_slots - rows;
    EXPECT_EQ(first_line_shown(), 100000 - rows);
    top = 0;
    EXPECT_EQ(first_line_shown(), 0);
}

TEST_F(LineWindow, PagingDownAndUpShowsEveryLineInOrderAcrossTheSlides) {
    open(5000);
    int expected = 0;
    EXPECT_EQ(first_line_shown(), 0);
    while (page_down()) {
        expected = std::min(expected + rows, 5000 - (window.count - top));
        // Once the run has joined the tail, the last page may start later.
        const int first = first_line_shown();
        EXPECT_EQ(first, expected) << "top " << top;
        expected = first;
    }
    EXPECT_EQ(first_line_shown(), 5000 - (window.count - top));
    // And all the way back up.
    while (page_up()) {
        const int first = first_line_shown();
        EXPECT_EQ(first, std::max(expected - rows, 0)) << "top " << top;
        expected = first;
    }
    EXPECT_EQ(expected, 0);
}

TEST_F(LineWindow, FromTheEndUpwardTheRunJoinsTheTail) {
    open(3000);
    top = window_slots - rows;
    int expected = first_line_shown();
    for (int i = 0; i < 60 && page_up(); ++i) {
        const int first = first_line_shown();
        EXPECT_EQ(first, expected - rows) << "top " << top;
        expected = first;
    }
    // Single rows up and down through a slide.
    for (int i = 0; i < 300; ++i) {
        --top;
        EXPECT_EQ(first_line_shown(), expected - 1);
        --expected;
    }
    for (int i = 0; i < 300; ++i) {
        ++top;
        EXPECT_EQ(first_line_shown(), expected + 1);
        ++expected;
    }
}

TEST_F(LineWindow, NoLineIsHeldInTwoSlots) {
    open(1200);
    while (page_down()) page();
    std::set<long> starts;
    for (int slot = 0; slot < window_slots; ++slot) {
        if (window.held[static_cast<std::size_t>(slot)]) {
            EXPECT_TRUE(starts.insert(window.start[static_cast<std::size_t>(slot)]).second) << slot;
        }
    }
}

TEST_F(LineWindow, ASmallFileIsLoadedWhole) {
    open(250);
    EXPECT_EQ(window.count, 250);
    top = 250 - rows;
    EXPECT_EQ(first_line_shown(), 250 - rows);
}

}  // namespace
}  // namespace logreview
