/*
 * Checks the page layout against a sink that records its output as one string, so that page breaks
 * and line ends can be counted in it. The body file tests write real files and collect what
 * for_each_body_line hands over. Both show the division into pages and lines without a printer.
 */
#include "logreview/page_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/test_support.h"

namespace logreview {
namespace {

// Records what the layout writes: "\n" ends a line, "<FF>" a new sheet.
class recording_sink : public page_sink {
public:
    std::string out;
    // With -1 no write fails, because lines counts up from 0.
    int fail_at_line = -1;  // the line (0-based) whose writing fails
    int lines = 0;
    bool put_text(std::string_view text, bool line_end) override {
        // The check comes before anything is added, so a refused line leaves no trace in out.
        if (lines == fail_at_line) {
            return false;
        }
        out += text;
        if (line_end) {
            out += "\n";
            ++lines;
        }
        return true;
    }
    bool new_sheet() override {
        out += "<FF>";
        return true;
    }
};

std::vector<std::string> numbered(const std::string& prefix, int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) {
        lines.push_back(prefix + std::to_string(i));
    }
    return lines;
}

// The body is walked only when the whole first header was written. The lambda passes on the result
// of body_line, so a failing sink also ends the walk.
std::string lay_out(const report_text& report, recording_sink& sink) {
    page_layout layout(report, sink);
    if (layout.start()) {
        for_each_body_line(report, [&](std::string_view text, bool line_end) {
            return layout.body_line(text, line_end);
        });
    }
    return sink.out;
}

// How many times s holds part.
int count(const std::string& s, const std::string& part) {
    int n = 0;
    // The search goes on one character after each match, which cannot count anything twice for the
    // parts used here, as none of them overlaps itself.
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Lengths 69 and 70 lie on both sides of the limit: one blank is added to the first and none to
// the second. A line of 75 is neither cut nor padded, so its page number follows at index 75.
TEST(PageHeader, PageNumberStartsAtColumnSeventyOne) {
    struct {
        std::size_t length;
        std::size_t page_at;  // 0-based index of "Page"
    } cases[] = {{0, 70}, {28, 70}, {69, 70}, {70, 70}, {75, 75}};
    for (const auto& c : cases) {
        std::string line = numbered_header_line(std::string(c.length, 'X'), 12);
        EXPECT_EQ(line.find("Page 12"), c.page_at) << c.length;
        // "Page 12" has 7 characters, so nothing may follow the number.
        EXPECT_EQ(line.size(), c.page_at + 7) << c.length;
    }
}

// A page holds per_page - header + 1 body lines: 60 - 8 + 1 = 53, 55 - 9 + 1 = 47 and 58 - 13 + 1
// = 46. An empty body still gives one page with its header.
TEST(PageLayout, PagesHoldTheirLengthPlusOneLine) {
    struct {
        int header;
        int per_page;
        int body;
        std::vector<int> body_lines_per_page;
    } cases[] = {
        {8, 60, 10, {10}},         // one page, one header
        {8, 60, 53, {53}},         // a full page: no header after the last line
        {8, 60, 54, {53, 1}},
        {8, 60, 120, {53, 53, 14}},
        {9, 55, 100, {47, 47, 6}},  // the class roster
        {13, 58, 46, {46}},         // the parent report
        {13, 58, 47, {46, 1}},
        {8, 60, 0, {0}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> header = numbered("head ", c.header);
        std::vector<std::string> body = numbered("body ", c.body);
        report_text report;
        report.header_lines = header;
        report.body_lines = body;
        report.lines_per_page = c.per_page;
        recording_sink sink;
        std::string out = lay_out(report, sink);
        std::vector<int> per_page;
        int page = 0;
        std::size_t at = 0;
        while (at < out.size()) {
            std::size_t end = out.find("<FF>", at);
            std::string sheet = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
            ++page;
            EXPECT_EQ(count(sheet, "Page "), 1) << c.body << " page " << page;
            // The line end belongs to the searched text, so that "Page 1" is not found in "Page
            // 12".
            EXPECT_NE(sheet.find("Page " + std::to_string(page) + "\n"), std::string::npos);
            EXPECT_EQ(count(sheet, "head "), c.header);
            per_page.push_back(count(sheet, "body "));
            // The sheet mark "<FF>" is 4 characters long and belongs to neither sheet.
            at = end == std::string::npos ? out.size() : end + 4;
        }
        EXPECT_EQ(per_page, c.body_lines_per_page) << c.header << "/" << c.per_page << "/" << c.body;
    }
}

TEST(PageLayout, HeaderFailureSkipsTheRestOfTheHeaderOnly) {
    std::vector<std::string> header = numbered("head ", 4);
    std::vector<std::string> body = numbered("body ", 2);
    report_text report;
    report.header_lines = header;
    report.body_lines = body;
    report.lines_per_page = 60;
    recording_sink sink;
    // Lines count from 0, so the first header line is written and the second refused. The other
    // two must not be tried, and start has to report the failure.
    sink.fail_at_line = 1;
    page_layout layout(report, sink);
    EXPECT_FALSE(layout.start());
    EXPECT_EQ(sink.out, numbered_header_line("head 1", 1) + "\n");
}

// A body file's lines, as the layout receives them: "|" marks a line end.
std::string body_file_lines(const std::string& bytes) {
    platform::testing::temp_dir dir;
    int handle = 0;
    std::size_t written = 0;
    EXPECT_EQ(platform::dos_create("BODY.TMP", 0, false, &handle), 0);
    EXPECT_EQ(platform::dos_write(handle, bytes.data(), bytes.size(), &written), 0);
    report_text report;
    report.body_file = handle;
    std::string seen;
    for_each_body_line(report, [&](std::string_view text, bool line_end) {
        // Without the bar an unended last line could not be told from an ended one: "one\r\ntwo"
        // must give "one|two" and not "one|two|".
        seen += std::string(text) + (line_end ? "|" : "");
        return true;
    });
    platform::dos_close(handle);
    return seen;
}

// The case with 4095 letters puts the CR at the end of the first 4096-byte piece and the LF at the
// start of the next. The pair must still count as one line end, with no empty line between.
TEST(BodyFile, LinesEndAtCarriageReturnAndLineFeed) {
    struct {
        std::string bytes;
        std::string lines;
    } cases[] = {
        {"one\r\ntwo\r\n", "one|two|"},
        {"one\r\ntwo", "one|two"},        // the last line keeps having no end
        {"one\r\n\r\nthree\r\n", "one||three|"},
        {"lone\rcr\nlf\r\n", "lone|cr|lf|"},
        {"", ""},
        {std::string(4095, 'a') + "\r\nb\r\n", std::string(4095, 'a') + "|b|"},  // CR LF across pieces
        {"\x0F" "condensed\r\n", "\x0F" "condensed|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(body_file_lines(c.bytes), c.lines) << c.bytes.size();
    }
}

TEST(BodyFile, IsReadFromItsStartEachTime) {
    platform::testing::temp_dir dir;
    int handle = 0;
    std::size_t written = 0;
    ASSERT_EQ(platform::dos_create("BODY.TMP", 0, false, &handle), 0);
    ASSERT_EQ(platform::dos_write(handle, "a\r\nb\r\n", 6, &written), 0);
    report_text report;
    report.body_file = handle;
    // The first pass leaves the file position at the end, so the second finds its two lines only
    // because the walk seeks back to the start.
    for (int pass = 0; pass < 2; ++pass) {
        int lines = 0;
        // The count is above 0 after each line, so the callback returns true and does not cut the
        // walk short.
        for_each_body_line(report, [&](std::string_view, bool) { return ++lines > 0; });
        EXPECT_EQ(lines, 2);
    }
    platform::dos_close(handle);
}

}  // namespace
}  // namespace logreview
