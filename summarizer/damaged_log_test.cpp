// Damaged logs as tovtally meets them (a run of the program per case, logs
// and summaries in two directories): each case names the message it gives,
// how many of its run blocks were folded, and what is left on disk. Nothing
// that could not be read is destroyed: the log is kept under its "!" name.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/little_endian.h"
#include "summarizer/test_support.h"
#include "tests/support/program_run.h"

namespace summarizer::testing {
namespace {

using namespace formats;

log_block_builder block(std::uint8_t score) { return scored_block("MATH", score); }

// Three blocks of 63 bytes: header 26, tuple head 4, activity 33.
constexpr std::size_t block_size = 63;

std::vector<std::uint8_t> three_blocks() {
    std::vector<std::uint8_t> bytes;
    for (std::uint8_t score : {50, 60, 70}) block(score).append_to(&bytes);
    return bytes;
}

std::vector<std::uint8_t> with_word(std::vector<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
    platform::put_le16(bytes.data() + at, value);
    return bytes;
}

std::string words(const std::string& text) {
    std::string joined;
    std::istringstream in(text);
    for (std::string w; in >> w;) joined += (joined.empty() ? "" : " ") + w;
    return joined;
}

const std::string log_name = "ADAMS___.__@";
const std::string kept_name = "ADAMS___.__!";

struct damaged_case {
    std::string what;
    std::vector<std::uint8_t> bytes;
    std::string message;  // "" for none
    int folded;           // blocks that reached MATH.SUM
    bool kept;            // the bytes are kept under the "!" name
};

void check(const damaged_case& c) {
    SCOPED_TRACE(c.what);
    scratch s;
    const std::string logs = s.dir("logs"), sums = s.dir("sums");
    write_file(logs + log_name, c.bytes);
    tovtest::run_options o;
    o.program = TOV_BIN_DIR "/tovtally";
    o.args = {logs, sums};
    o.scripted = false;
    const tovtest::run_result r = tovtest::run_program(o);
    const std::string said = words(r.err);
    EXPECT_EQ(r.exit_code, c.message.empty() ? 0 : 2);  // a damaged log is a problem the run went on after
    if (c.message.empty()) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_NE(said.find(c.message + " " + log_name), std::string::npos) << said;
        EXPECT_NE(said.find("Log file kept as: " + kept_name), std::string::npos) << said;
    }
    if (c.folded == 0) {
        EXPECT_FALSE(fs::exists(sums + "MATH.SUM"));  // no summary made for nothing
    } else {
        const summary_contents m = read_summary(sums + "MATH.SUM");
        ASSERT_EQ(m.lessons.size(), 1u);
        EXPECT_EQ(m.lessons[0].activities[0].results[0].scored_runs, c.folded);
    }
    EXPECT_FALSE(fs::exists(logs + log_name));
    EXPECT_EQ(fs::exists(logs + kept_name), c.kept);
    if (c.kept) {
        EXPECT_EQ(read_file(logs + kept_name), c.bytes);
    }
}

TEST(DamagedLogs, BlockLengths) {
    const std::vector<std::uint8_t> log = three_blocks();
    const std::string invalid = "Read Error: Invalid block length in log file:";
    const std::string overrun = "Read Error: Tuple runs past the end of its run block in log file:";
    std::vector<std::uint8_t> zero_tuple;
    block(80).tuple(TUPLE_COMMENT, {}).append_to(&zero_tuple);
    const damaged_case cases[] = {
        {"block_length 0", with_word(log, 0, 0), invalid, 0, true},
        {"block_length 1", with_word(log, 0, 1), invalid, 0, true},
        {"block_length 25", with_word(log, 0, 25), invalid, 0, true},
        {"block_length -1", with_word(log, 0, 0xFFFF), invalid, 0, true},
        {"block_length 0 in the second block", with_word(log, block_size, 0), invalid, 1, true},
        // 27 leaves one byte after the header: no whole tuple.
        {"block_length 27", with_word(log, 0, 27), overrun, 0, true},
        {"last block_length past the end", with_word(log, 2 * block_size, block_size + 10),
         "Read Error: Unable to read complete run block from log file:", 2, true},
        {"tuple length past its block", with_word(log, 28, 200), overrun, 2, true},
        {"zero-length tuple", zero_tuple, "", 1, false},
        {"empty log", {}, "", 0, false},
    };
    for (const damaged_case& c : cases) check(c);
}

TEST(DamagedLogs, CutAtEveryOffsetOfAThreeBlockLog) {
    const std::vector<std::uint8_t> log = three_blocks();
    for (std::size_t cut = 1; cut < log.size(); ++cut) {
        const std::size_t inside = cut % block_size;
        std::string message;
        if (inside == 0)
            message = "";  // a log of fewer whole blocks
        else if (inside < run_header_size)
            message = "Read Error: Unable to read complete header from log file:";
        else if (inside == run_header_size)
            message = "Read Error: Unable to read complete run block from log file:";
        else
            message = "Read Error: Unable to get touple id and length from file:";
        check({"cut at " + std::to_string(cut), std::vector<std::uint8_t>(log.begin(), log.begin() + static_cast<long>(cut)),
               message, static_cast<int>(cut / block_size), inside != 0});
    }
}

// A kept log from an earlier night gets the new bytes at its end.
TEST(DamagedLogs, KeptLogOfAnEarlierNightGrows) {
    scratch s;
    const std::string logs = s.dir("logs"), sums = s.dir("sums");
    const std::vector<std::uint8_t> damaged = with_word(three_blocks(), 0, 0);
    write_file(logs + kept_name, {'o', 'l', 'd'});
    write_file(logs + log_name, damaged);
    tovtest::run_options o;
    o.program = TOV_BIN_DIR "/tovtally";
    o.args = {logs, sums};
    o.scripted = false;
    tovtest::run_program(o);
    std::vector<std::uint8_t> expected = {'o', 'l', 'd'};
    expected.insert(expected.end(), damaged.begin(), damaged.end());
    EXPECT_EQ(read_file(logs + kept_name), expected);
    EXPECT_FALSE(fs::exists(logs + log_name));
    // With one directory for both, a damaged log stays where it is.
    write_file(logs + log_name, damaged);
    o.args = {logs, logs};
    tovtest::run_program(o);
    EXPECT_EQ(read_file(logs + log_name), damaged);
    EXPECT_EQ(read_file(logs + kept_name), expected);
}

}  // namespace
}  // namespace summarizer::testing
