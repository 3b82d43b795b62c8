/*
 * Builds logs with the formats builder, whole or damaged by hand, and checks what parse_log
 * returns for them: the tuples, or the exact fault text with its offset.
 */
#include "tools/log_check.h"

#include <gtest/gtest.h>

#include "formats/log_builder.h"

namespace {

TEST(LogCheck, ZeroLengthTupleIsEmptyAndTheBlockReadsOn) {
    formats::log_block_builder b("READ", 9, 0, 9, 30);
    b.tuple(formats::TUPLE_PROGRAM_TITLE, {});
    b.text(formats::TUPLE_COMMENT, "next");
    std::vector<std::uint8_t> log;
    b.append_to(&log);

    const demo_check::log_seen seen = demo_check::parse_log(log);
    EXPECT_EQ(seen.fault, "");
    ASSERT_EQ(seen.blocks.size(), 1u);
    ASSERT_EQ(seen.blocks[0].tuples.size(), 2u);
    EXPECT_TRUE(seen.blocks[0].tuples[0].data.empty());
    EXPECT_EQ(seen.blocks[0].tuples[1].id, formats::TUPLE_COMMENT);
}

TEST(LogCheck, FaultsNameWhereTheLogBreaks) {
    // The undamaged log has 26 + 4 + 4 = 34 bytes. Keeping 20 cuts the header, and keeping 33
    // leaves a block that claims 34. A claimed length of 9 would end at 26 + 4 + 9 = 39, past the
    // block.
    struct {
        const char* name;
        std::size_t keep;      // bytes of the log kept
        std::uint16_t claimed;  // the comment's length word
        const char* fault;
    } cases[] = {
        {"header cut", 20, 4, "header cut at 0"},
        {"block longer than the log", 33, 4, "block length 34 at 0"},
        {"tuple longer than its block", 34, 9, "tuple length 9 at 26"},
    };
    for (const auto& c : cases) {
        formats::log_block_builder b("READ", 9, 0, 9, 30);
        b.text(formats::TUPLE_COMMENT, "four");
        std::vector<std::uint8_t> log;
        b.append_to(&log);
        // Patched before the resize, because a log cut to 20 bytes no longer has index 28.
        log[26 + 2] = static_cast<std::uint8_t>(c.claimed);
        log.resize(c.keep);
        EXPECT_EQ(demo_check::parse_log(log).fault, c.fault) << c.name;
    }
}

}  // namespace
