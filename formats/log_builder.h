// Building run blocks in the activity log layout, for the programs' tests,
// fixtures and benchmarks (the courseware writes the real logs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/log_format.h"

namespace formats {

struct log_block_builder {
    run_header header{};
    std::vector<std::uint8_t> tuples;

    // Program name (at most 8 characters) and the times of day of the run.
    log_block_builder(const std::string& program, int start_hour, int start_minute, int end_hour,
                      int end_minute);

    log_block_builder& tuple(std::uint16_t id, const std::vector<std::uint8_t>& data);
    log_block_builder& text(std::uint16_t id, const std::string& text);
    log_block_builder& activity(const activity_record& record);
    log_block_builder& item_score(std::uint8_t score);

    // Appends the block (header with its block_length, then the tuples).
    void append_to(std::vector<std::uint8_t>* log) const;
};

// An activity record with every field not given and the identifiers set.
activity_record blank_activity(std::uint16_t unit_id, std::uint16_t lesson_id,
                               std::uint8_t activity_code, std::uint8_t activity_qualifier);

}  // namespace formats
