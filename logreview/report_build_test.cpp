/*
 * Checks the parent report builder and the log scan from end to end. Most tests compose run blocks
 * in memory, join them into one log and hand its bytes to the fixture, which writes them to a
 * scratch file and runs the real reader over it. The expected lines are spelled out with their
 * trailing blanks, since a comment is appended to a title or date line already padded to the
 * comment column. The fixture also points TMPDIR at the same directory, so a report too long for
 * memory leaves its file where a test can list, read and discard it.
 */
#include "logreview/report_build.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/little_endian.h"
#include "formats/log_builder.h"
#include "logreview/log_scan.h"
#include "platform/dos_files.h"
#include "platform/test_support.h"
#include "tests/support/scratch_dir.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;
using formats::log_block_builder;

// A scratch directory per test, removed afterwards.
class LogFiles : public ::testing::Test {
protected:
    tovtest::scratch_dir scratch{"tovreprt-build"};
    // Initialised from `scratch`, and used in turn by `temporary`, so the three members must keep
    // this order.
    fs::path dir = scratch.path();
    // A report that spills goes to a temporary file: in the scratch
    // directory, where the test sees it.
    platform::testing::scoped_env temporary{"TMPDIR", dir.string()};

    // Each call overwrites the same file name, so a test has one log at a time. The stream is a
    // temporary that closes at the end of its statement, so the bytes are in the file before the
    // path is returned.
    std::string write_log(const std::vector<std::uint8_t>& bytes) {
        const std::string path = (dir / "STUDENT_.__@").string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // The files beside the log: the report files of the session.
    std::vector<std::string> spilled() const {
        // Directory order is unspecified, so callers compare the result only with an empty list or
        // a single name.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename() != "STUDENT_.__@") names.push_back(e.path().string());
        return names;
    }

    build_outcome build(const std::vector<std::uint8_t>& bytes, parent_report& report,
                        const period_filter& filter = [](const run_dates&) { return true; }) {
        log_reader reader;
        reader.path = write_log(bytes);
        return build_report(reader, filter, report);
    }
    // The error starts at -1, so the check for 0 shows that the scan set it. It holds for damaged
    // logs too: damage comes back as the status, not as a read error. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    log_status scan(const std::vector<std::uint8_t>& bytes, const period_filter& filter) {
        log_reader reader;
        reader.path = write_log(bytes);
        EXPECT_EQ(open_log(reader), 0);
        int error = -1;
        const log_status status = scan_log(reader, false, filter, &error);
        EXPECT_EQ(error, 0);
        close_log(reader);
        return status;
    }
};

// Opened in binary so that the CR LF line ends can be compared byte for byte. A file that cannot
// be opened reads as an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bar marks where each line ends, which makes missing or surplus trailing blanks visible in a
// failure.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "|\n";
    return s;
}

// Start and end share the date January 5, 1988 even where the end time is the earlier one, as in
// 23:30 to 0:15. The task time ignores the dates, so this still gives 00:45.
log_block_builder run(int start_hour, int start_minute, int end_hour, int end_minute) {
    log_block_builder b("MATH", start_hour, start_minute, end_hour, end_minute);
    b.header.start_year = b.header.end_year = 1988;
    b.header.start_month = b.header.end_month = 1;
    b.header.start_day = b.header.end_day = 5;
    return b;
}

std::vector<std::uint8_t> log_of(std::initializer_list<log_block_builder> blocks) {
    std::vector<std::uint8_t> log;
    for (const auto& b : blocks) b.append_to(&log);
    return log;
}

// The title must not be longer than the comment column, or the unsigned subtraction wraps round to
// a huge count.
std::string padded_title(const std::string& title) {
    return title + std::string(comment_column - title.size(), ' ');
}

// The report builder looks only at a tuple's id and at whether its length is 0, so one record
// serves all the tests and its field values do not matter.
const formats::activity_record activity = formats::blank_activity(1, 2, 3, 0);

// From 10:30 to 10:20 is -10 minutes, and adding 1440 gives 1430, or 23:50. Equal times give
// 00:00, not a whole day.
TEST(TaskTime, BorrowsAnHourAndGoesRoundAtMidnight) {
    struct {
        int sh, sm, eh, em;
        const char* text;
    } cases[] = {
        {10, 50, 11, 10, "00:20"}, {23, 30, 0, 15, "00:45"}, {10, 30, 10, 20, "23:50"},
        {8, 0, 8, 0, "00:00"},     {0, 0, 23, 59, "23:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(task_time_text(c.sh, c.sm, c.eh, c.em), c.text);
}

// The row with 255 start minutes gives 60 - 255 = -195, plus 1440 is 1245, or 20:45. An hour of 30
// gives -1800, whose remainder by 1440 is -360, and adding a day makes it 1080, or 18:00.
TEST(TaskTime, DamagedBytesCountAsTheyStandAndStayFiveCharacters) {
    struct {
        int sh, sm, eh, em;
        const char* text;
    } cases[] = {
        {0, 0, 0, 75, "01:15"},      // a minute byte of 75: an hour and 15 minutes
        {10, 255, 11, 0, "20:45"},   // 60 - 255 minutes, round the day
        {30, 0, 0, 0, "18:00"},      // an hour byte of 30: 30 hours
        {255, 255, 0, 0, "04:45"},   {0, 0, 255, 255, "19:15"},
    };
    for (const auto& c : cases) EXPECT_EQ(task_time_text(c.sh, c.sm, c.eh, c.em), c.text);
    // The hours are the edges of the valid range and of a byte. ASSERT ends the test at the first
    // bad text, so a broken formula does not print thousands of failures.
    for (int sh : {0, 23, 24, 255})
        for (int eh : {0, 23, 24, 255})
            for (int sm = 0; sm < 256; ++sm)
                for (int em = 0; em < 256; em += 5) {
                    const std::string t = task_time_text(sh, sm, eh, em);
                    ASSERT_EQ(t.size(), 5u) << sh << ':' << sm << ' ' << eh << ':' << em;
                    ASSERT_LT(std::stoi(t.substr(3)), 60) << t;
                    ASSERT_LT(std::stoi(t.substr(0, 2)), 24) << t;
                }
}

TEST_F(LogFiles, RunsGiveTitleDateCommentAndSeparatorLines) {
    // The first comment stands on the title line, the second on the date
    // line, further ones on comment lines; a run outside the period is left
    // out; a later activity's comments go on comment lines.
    log_block_builder first = run(10, 50, 11, 10);
    first.text(formats::TUPLE_PROGRAM_TITLE, "Math Blaster")
        .activity(activity)
        .text(formats::TUPLE_UNIT_NAME, "Addition")
        .text(formats::TUPLE_COMMENT, "Good work")
        .text(formats::TUPLE_COMMENT, "Ten correct.")
        .text(formats::TUPLE_COMMENT, "Try the next level")
        .activity(activity)
        .item_score(50)
        .text(formats::TUPLE_COMMENT, "Second activity");
    // Only the start day differs, which is all the filter below looks at. The run must leave no
    // line at all, not even a separator.
    log_block_builder skipped = run(9, 0, 9, 30);
    skipped.header.start_day = 6;
    skipped.text(formats::TUPLE_PROGRAM_TITLE, "Not in the period").activity(activity);
    log_block_builder second = run(23, 30, 0, 15);
    // A month out of range does not drop the run: its date line shows question marks for the month
    // name, and the columns after it stay in place.
    second.header.start_month = 13;
    second.text(formats::TUPLE_PROGRAM_TITLE, "Spelling").activity(activity);

    parent_report report;
    const auto not_day_6 = [](const run_dates& d) { return std::strcmp(d.start, "19880106") != 0; };
    ASSERT_EQ(build(log_of({first, skipped, second}), report, not_day_6), build_outcome::built);
    EXPECT_TRUE(report.in_memory);
    EXPECT_EQ(joined(report.lines),
              "Math Blaster                         Good work. |\n"
              "  January 5, 1988     00:20          Ten correct.|\n"
              "                                     Try the next level. |\n"
              "  |\n"
              "                                     Second activity. |\n"
              "  |\n"
              "Spelling                             |\n"
              "  ????? 5, 1988       00:45          |\n"
              "  |\n");
    EXPECT_TRUE(spilled().empty());
}

// With nothing after the title the builder never looks for an activity. It adds the date line and
// the separator directly.
TEST_F(LogFiles, TitleWithoutOtherTuplesGivesDateAndBlankLine) {
    log_block_builder b = run(10, 30, 10, 20);
    b.text(formats::TUPLE_PROGRAM_TITLE, "Reading Rabbit");
    parent_report report;
    ASSERT_EQ(build(log_of({b}), report), build_outcome::built);
    EXPECT_EQ(joined(report.lines),
              "Reading Rabbit                       |\n"
              "  January 5, 1988     23:50          |\n"
              "  |\n");
}

TEST_F(LogFiles, TitlesOfBareAndDamagedPreambles) {
    // No title before the first activity, a zero-length tuple in the
    // preamble, and a title of more than 37 characters with a control
    // character in it.
    log_block_builder untitled = run(8, 0, 8, 5);
    untitled.text(formats::TUPLE_UNIT_NAME, "Unit name").activity(activity);
    log_block_builder empty_tuple = run(8, 0, 8, 5);
    // The title search consumes the empty tuple and stops there, so the run counts as built, not
    // damaged. The later title is then passed over in the search for an activity, and the date
    // line and separator still follow.
    empty_tuple.text(formats::TUPLE_UNIT_NAME, "").text(formats::TUPLE_PROGRAM_TITLE, "Never seen");
    log_block_builder long_title = run(8, 0, 8, 5);
    long_title.text(formats::TUPLE_PROGRAM_TITLE, "A\rtitle that goes on far beyond the column");
    parent_report report;
    ASSERT_EQ(build(log_of({untitled, empty_tuple, long_title}), report), build_outcome::built);
    // Each of the three runs gives a title, a date and a separator line, which puts the titles at
    // 0, 3 and 6.
    ASSERT_EQ(report.lines.size(), 9u);
    EXPECT_EQ(report.lines[0], "Unidentified Program                 ");
    EXPECT_EQ(report.lines[3], "Unidentified Program                 ");
    EXPECT_EQ(report.lines[6], "A title that goes on far beyond the c");
}

TEST_F(LogFiles, LongCommentsAreCutAtTheLastBlankWithin39Characters) {
    struct {
        std::string comment;
        std::vector<std::string> pieces;  // on the title line, then comment lines
    } cases[] = {
        // 30 characters without a period: ". " appended, on the title line.
        {"abcdefghij abcdefghij abcdefgh", {"abcdefghij abcdefghij abcdefgh. "}},
        // 60 characters: cut after the last blank among the first 39.
        {"The student finished all exercises in the unit and did well",
         {"The student finished all exercises in ", "the unit and did well. "}},
        // No blank in the first 39: cut after 39.
        {std::string(45, 'x') + ".", {std::string(39, 'x'), "xxxxxx."}},
        // Longer than 131 characters: only the first 131 are shown.
        {std::string(38, 'a') + " " + std::string(38, 'b') + " " + std::string(38, 'c') + " " +
             std::string(30, 'd'),
         {std::string(38, 'a') + " ", std::string(38, 'b') + " ", std::string(38, 'c') + " ",
          std::string(14, 'd') + ". "}},
    };
    // In the last case 131 characters are kept, three groups of 39 with their blanks and 14 of the
    // d's. The period and blank are added after that cut, so they show although the comment was
    // shortened.
    for (const auto& c : cases) {
        log_block_builder b = run(8, 0, 8, 5);
        b.text(formats::TUPLE_PROGRAM_TITLE, "T").activity(activity).text(formats::TUPLE_COMMENT, c.comment);
        parent_report report;
        ASSERT_EQ(build(log_of({b}), report), build_outcome::built);
        std::vector<std::string> expected = {padded_title("T") + c.pieces[0]};
        // The further pieces come before the date line, because the whole first comment is laid
        // out before the date line is added.
        for (std::size_t i = 1; i < c.pieces.size(); ++i)
            expected.push_back(std::string(comment_column, ' ') + c.pieces[i]);
        expected.push_back("  January 5, 1988     00:05          ");
        expected.push_back("  ");
        EXPECT_EQ(joined(report.lines), joined(expected)) << c.comment;
    }
}


TEST_F(LogFiles, NineHundredNinetyNineLinesStayInMemoryAndTheThousandthSpills) {
    parent_report report;
    // Lines are added directly, without a log, so that the limit is met at an exact count.
    for (int i = 0; i < 999; ++i) ASSERT_TRUE(add_report_line(report, "line " + std::to_string(i)));
    EXPECT_TRUE(report.in_memory);
    EXPECT_EQ(report.lines.size(), 999u);
    EXPECT_TRUE(spilled().empty());

    ASSERT_TRUE(add_report_line(report, "line 999"));
    EXPECT_FALSE(report.in_memory);
    // The spill writes the 999 older lines and keeps the new one in memory, where the builder can
    // still append a comment to it.
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_EQ(report.lines[0], "line 999");
    std::string expected;
    for (int i = 0; i < 999; ++i) expected += "line " + std::to_string(i) + "\r\n";
    ASSERT_NE(report.file_handle, 0);
    // The file is read back through a second stream while the report still holds it open, so what
    // was written is committed first.
    platform::dos_commit(report.file_handle);
    // The session's own file in the temporary directory, for the user alone.
    ASSERT_EQ(spilled(), std::vector<std::string>{report.file_path});
    EXPECT_EQ(fs::status(report.file_path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(slurp(report.file_path), expected);

    // Finishing writes the line still held in memory and resets the handle to 0, but keeps the
    // path, which the read and the discard below need.
    ASSERT_TRUE(finish_report(report));
    EXPECT_EQ(report.file_handle, 0);
    EXPECT_EQ(slurp(report.file_path), expected + "line 999\r\n");
    EXPECT_EQ(discard_report_file(report), 0);
    EXPECT_TRUE(spilled().empty());
}

// A log of blocks with one comment each, so that its runs give known line
// counts.
std::vector<std::uint8_t> log_of_runs(int runs, std::size_t filler = 0) {
    std::vector<std::uint8_t> log;
    for (int i = 0; i < runs; ++i) {
        log_block_builder b = run(8, 0, 8, 5);
        b.text(formats::TUPLE_PROGRAM_TITLE, "Run " + std::to_string(i));
        // The filler stands before the activity under an id the builder passes over, so it makes
        // the block longer without changing the three lines of the run.
        if (filler > 0) b.tuple(99, std::vector<std::uint8_t>(filler, 0xAB));
        b.activity(activity).text(formats::TUPLE_COMMENT, "Done.");
        b.append_to(&log);
    }
    return log;
}

// The first 333 runs fill 999 lines, so the thousandth is the title of run 333. Its comment is
// appended just after the spill, to the one line left in memory.
TEST_F(LogFiles, ALongReportEndsInTheReportFileWhole) {
    // 400 runs of 3 lines: 1200 lines, of which 999 are written at the spill
    // and the rest when the building ends.
    parent_report report;
    ASSERT_EQ(build(log_of_runs(400), report), build_outcome::built);
    EXPECT_FALSE(report.in_memory);
    const std::string text = slurp(report.file_path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1200);
    EXPECT_EQ(text.substr(0, 44), "Run 0                                Done.\r\n");
}

TEST_F(LogFiles, BlocksAcrossChunksAndBlocksLongerThanAChunk) {
    // Blocks of about 3000 bytes cross every chunk boundary; one block of
    // 20000 bytes, longer than a chunk, is read whole and the reading goes on
    // after it.
    std::vector<std::uint8_t> log = log_of_runs(7, 3000);
    const std::vector<std::uint8_t> big = log_of_runs(1, 20000);
    log.insert(log.end(), big.begin(), big.end());
    const std::vector<std::uint8_t> tail = log_of_runs(3, 3000);
    log.insert(log.end(), tail.begin(), tail.end());
    parent_report report;
    ASSERT_EQ(build(log, report), build_outcome::built);
    ASSERT_EQ(report.lines.size(), 33u);
    EXPECT_EQ(report.lines[21].substr(0, 5), "Run 0");
    EXPECT_EQ(report.lines[32], "  ");

    // The scan too finds a run beyond the long block.
    int seen = 0;
    // The filter accepts only the eleventh run it is asked about, the last in the log, so the scan
    // has to get past the long block to find it.
    EXPECT_EQ(scan(log, [&](const run_dates&) { return ++seen == 11; }), log_has_run);
    EXPECT_EQ(seen, 11);
}

TEST_F(LogFiles, DamagedLogsKeepWhatCameBeforeTheDamage) {
    const std::vector<std::uint8_t> good = log_of_runs(2);
    const auto with_block_length = [&](int length) {
        std::vector<std::uint8_t> log = good;
        const std::vector<std::uint8_t> third = log_of_runs(1);
        const std::size_t at = log.size();
        log.insert(log.end(), third.begin(), third.end());
        // The block length is the first field of the header, a signed 16-bit value in
        // little-endian order. The cast lets -40 be stored as the bytes that read back as -40.
        platform::put_le16(log.data() + at, static_cast<std::uint16_t>(length));
        return log;
    };
    struct {
        const char* what;
        std::vector<std::uint8_t> log;
        std::size_t lines;  // lines built before the damage
    } cases[] = {
        {"block length 0", with_block_length(0), 6},
        {"block length below 26", with_block_length(25), 6},
        {"negative block length", with_block_length(-40), 6},
        {"block past the end of the file", with_block_length(5000), 6},
        {"file ends inside a header", std::vector<std::uint8_t>(good.begin(), good.end() - 40), 3},
        {"zero-length tuple where an activity is looked for",
         [] {
             std::vector<std::uint8_t> log;
             // The title is found first and gives the one line expected. The search for an
             // activity then skips the unit name and meets the empty tuple, which ends the build
             // before a date line.
             log_block_builder b = run(8, 0, 8, 5);
             b.text(formats::TUPLE_PROGRAM_TITLE, "T").text(formats::TUPLE_UNIT_NAME, "U")
                 .text(formats::TUPLE_LESSON_NAME, "");
             b.append_to(&log);
             return log;
         }(),
         1},
    };
    for (const auto& c : cases) {
        parent_report report;
        EXPECT_EQ(build(c.log, report), build_outcome::damaged) << c.what;
        EXPECT_EQ(report.lines.size(), c.lines) << c.what;
    }
    // The scan reports the damage it meets before a run in the period.
    for (const auto& c : cases) {
        if (c.lines == 1) continue;  // tuples are not the scan's business
        // The filter refuses every run, since an accepted one would end the scan before it reached
        // the damage.
        EXPECT_EQ(scan(c.log, [](const run_dates&) { return false; }), log_damaged) << c.what;
    }
    const std::vector<std::uint8_t> zero_first = with_block_length(0);
    // With the two good runs cut off, the damaged block comes first. The scan must report damage
    // although the filter would accept any run.
    std::vector<std::uint8_t> only_zero(zero_first.begin() + static_cast<long>(good.size()), zero_first.end());
    EXPECT_EQ(scan(only_zero, [](const run_dates&) { return true; }), log_damaged);
}

TEST_F(LogFiles, ScanStopsAtTheFirstRunInThePeriod) {
    const std::vector<std::uint8_t> log = log_of_runs(50);
    int asked = 0;
    // The count stays at 3 of the 50 runs, which shows that the scan asks about no run after the
    // one accepted.
    EXPECT_EQ(scan(log, [&](const run_dates&) { return ++asked == 3; }), log_has_run);
    EXPECT_EQ(asked, 3);
    asked = 0;
    EXPECT_EQ(scan(log, [&](const run_dates& d) {
                  ++asked;
                  EXPECT_STREQ(d.start, "19880105");
                  EXPECT_STREQ(d.end, "19880105");
                  return false;
              }),
              log_no_run);
    EXPECT_EQ(asked, 50);
    // An empty log is one without runs, not a damaged one.
    EXPECT_EQ(scan({}, [](const run_dates&) { return true; }), log_no_run);
}

}  // namespace
}  // namespace logreview
