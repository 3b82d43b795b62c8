/*
 * Checks read_text_file against real files written into a scratch directory: the text conversion,
 * the size limit and the cases that give 0 bytes.
 */
#include "toolkit/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace toolkit {

namespace {

class ReadTextFile : public ::testing::Test {
protected:
    std::string dir = std::string(TOV_BIN_DIR) + "/../toolkit-help-test";
    void SetUp() override { std::filesystem::create_directories(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = dir + "/" + name;
        // Binary mode keeps CR, LF and Ctrl-Z on disk exactly as given, so the conversion tested
        // is the reader's own.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(ReadTextFile, TurnsLineEndsIntoLineFeedsAndStopsAtCtrlZ) {
    std::string path = write("LINES.HLP", "$tHelp$t\r\nFirst line.\r\nSecond.\r\n\x1a$tafter");
    char buffer[100];
    std::size_t n = read_text_file(path.c_str(), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), "$tHelp$t\nFirst line.\nSecond.\n");
}

TEST_F(ReadTextFile, ReadsAtMostTheBufferSize) {
    std::string path = write("LONG.HLP", std::string(2500, 'w'));
    char buffer[help_buffer_size + 10];
    // A mark just past the allowed 2000 bytes shows whether reading the 2500-byte file wrote
    // beyond the limit.
    buffer[help_buffer_size] = '#';
    EXPECT_EQ(read_text_file(path.c_str(), buffer, help_buffer_size), help_buffer_size);
    EXPECT_EQ(buffer[help_buffer_size], '#');
}

TEST_F(ReadTextFile, MissingOrEmptyFileGivesNothing) {
    char buffer[10];
    EXPECT_EQ(read_text_file((dir + "/NONE.HLP").c_str(), buffer, sizeof buffer), 0u);
    // An empty file opens but gives no data, so the result equals that of a missing one.
    EXPECT_EQ(read_text_file(write("EMPTY.HLP", "").c_str(), buffer, sizeof buffer), 0u);
    EXPECT_EQ(read_text_file(nullptr, buffer, sizeof buffer), 0u);
}

}  // namespace

}  // namespace toolkit
