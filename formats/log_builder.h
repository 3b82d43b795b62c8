// Building run blocks in the activity log layout, for the programs' tests,
// fixtures and benchmarks (the courseware writes the real logs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/log_format.h"

namespace formats {

// One run block: the header's fields as they are set (zero unless given),
// then the tuples, each written as it is added. Nothing checks that the
// content makes sense: fixtures for damaged logs are built with the same
// calls.
struct log_block_builder {
    run_header header{};
    std::vector<std::uint8_t> tuples;

    log_block_builder() = default;
    // Program name and the times of day of a run on 1 March 1990.
    log_block_builder(const std::string& program, int start_hour, int start_minute, int end_hour,
                      int end_minute);

    // The program name: at most 8 characters, NUL after a shorter one.
    log_block_builder& program(const std::string& name);

    log_block_builder& tuple(std::uint16_t id, const std::vector<std::uint8_t>& data);
    log_block_builder& text(std::uint16_t id, const std::string& text);
    log_block_builder& activity(const activity_record& record);
    log_block_builder& item_score(std::uint8_t score);

    // Appends the block: the header with its block_length (header and
    // tuples; above 32767 the field reads as negative), then the tuples.
    void append_to(std::vector<std::uint8_t>* log) const;
};

// An activity record with every field not given and the identifiers set.
activity_record blank_activity(std::uint16_t unit_id, std::uint16_t lesson_id,
                               std::uint8_t activity_code, std::uint8_t activity_qualifier);

// A log of `count` runs of May 1988 (days 1 to 28 in turn, 10:50 to 11:10),
// run N holding the title `title` + " N", one activity and the comment
// "Run N done.": three lines each in a parent report.
std::vector<std::uint8_t> numbered_runs_log(int count, const std::string& title);

}  // namespace formats
