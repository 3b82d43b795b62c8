/*
 * Checks line classification, line reading, case-blind search and the bounded writer on short
 * texts held in memory. The reading tests share a helper that drains a reader into a list and
 * counts the lines over the limit, so one comparison shows content, order and where reading
 * stopped.
 */
#include "menuupgrade/menu_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menuupgrade/test_text.h"

namespace menuupgrade {
namespace {

using test::menu_text;

// Letter case matters for TITLE: but not for these SET lines, and a leading space spoils the
// match. `$!` and `$|` lines are user items although their kind is other_line.
TEST(LineKinds, DecidedOnTheLinesOwnText) {
    struct {
        const char* line;
        line_kind kind;
        bool user_item;
    } cases[] = {
        {"&~", slot_line, false},
        {"&~Empty place", slot_line, false},
        {"$:Word Processor^WP", item_line, true},
        {"$!Private item", other_line, true},
        {"$|Separated item", other_line, true},
        {"$", other_line, false},
        {"A:Not a bullet", other_line, false},
        {"TITLE:%  Menu  %", menu_title_line, false},
        {"Title:%  Menu  %", other_line, false},
        {" TITLE:", other_line, false},
        {"SET T=SMITH", set_t_line, false},
        {"set c=MATH1", set_c_line, false},
        {"SET TX=1", other_line, false},
        {"", other_line, false},
    };
    for (const auto& c : cases) {
        std::string line = menu_text(c.line);
        EXPECT_EQ(classify_line(line), c.kind) << c.line;
        EXPECT_EQ(is_user_item(line), c.user_item) << c.line;
    }
}

std::vector<std::string> all_lines(std::string_view text, int* too_long) {
    line_reader reader{text, 0};
    std::vector<std::string> lines;
    std::string_view line;
    *too_long = 0;
    for (;;) {
        line_status status = read_line(reader, &line);
        if (status == line_status::end) return lines;
        if (status == line_status::too_long) ++*too_long;
        // The placeholder keeps a long line's place in the list without its text.
        lines.emplace_back(status == line_status::read ? line : "<long>");
    }
}

// The unfinished `last` is dropped, while the empty line between two line feeds counts as a line.
TEST(ReadLine, OnlyLinesWithTheirLineEndAreRead) {
    int too_long = 0;
    EXPECT_EQ(all_lines("one\n\nthree\nlast", &too_long),
              (std::vector<std::string>{"one", "", "three"}));
    EXPECT_TRUE(all_lines("", &too_long).empty());
    EXPECT_TRUE(all_lines("no line end", &too_long).empty());
}

TEST(ReadLine, LineOverTheLimitIsReportedAndPassed) {
    std::string longest(max_line_length, 'x');
    int too_long = 0;
    // 256 characters pass and 257 do not; `next` shows that reading goes on after the long line.
    auto lines = all_lines(longest + "\n" + longest + "y\nnext\n", &too_long);
    EXPECT_EQ(too_long, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{longest, "<long>", "next"}));
}

TEST(FindText, IgnoresCaseAndStaysInsideTheRange) {
    std::string_view text = "SET T=a\nset c=b\nTitle:";
    constexpr auto npos = std::string_view::npos;
    EXPECT_EQ(find_blind(text, 0, "set t="), 0u);
    EXPECT_EQ(find_blind(text, 0, "SET C="), 8u);
    EXPECT_EQ(find_blind(text, 1, "SET T="), npos);   // forward only
    EXPECT_EQ(find_blind(text, 0, "TITLE:"), 16u);
    // `Title:` takes bytes 16 to 21, so a range of 21 bytes lacks its colon.
    EXPECT_EQ(find_blind(text.substr(0, 21), 0, "TITLE:"), npos);  // ends inside the range
    EXPECT_EQ(find_blind(text, text.size(), "T"), npos);
    EXPECT_EQ(find_blind(text, text.size() + 5, "T"), npos);
}

TEST(MenuWriter, NeverWritesPastItsCapacity) {
    char buffer[8];
    menu_writer writer{buffer, sizeof buffer};
    EXPECT_TRUE(write_line(writer, "abc"));
    EXPECT_TRUE(write_line(writer, "def"));  // exactly full
    // Even an empty line needs a byte for its line feed, and two lines of 4 bytes have filled the
    // 8.
    EXPECT_FALSE(write_line(writer, ""));
    EXPECT_TRUE(writer.overflow);
    EXPECT_EQ(writer.text(), "abc\ndef\n");
}

}  // namespace
}  // namespace menuupgrade
