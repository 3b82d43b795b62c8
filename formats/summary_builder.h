// Building summary files from plain values, for the programs' tests,
// fixtures and benchmarks (the summarizer writes the real ones).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/summary_file.h"

namespace formats {

// A result entry of the student at `roster_index`.
result_entry result_of(std::uint16_t roster_index, bool mastered, std::uint16_t scored_runs,
                       std::uint16_t average_score, std::uint16_t h_total, std::uint16_t minutes_total);

// An activity key: code, qualifier and a name NUL-filled to 68 bytes (a
// name of 68 bytes 0xFF when `name` is null: not given).
summary_activity activity_of(std::uint8_t code, std::uint8_t qualifier, const char* name,
                             std::vector<result_entry> results = {});

// A lesson key; names as for activity_of.
summary_lesson lesson_of(std::uint16_t unit_id, const char* unit_name, std::uint16_t lesson_id,
                         const char* lesson_name, std::vector<summary_activity> activities = {});

roster_id roster_id_of(const std::string& id);

// The bytes of a summary with this title, roster and lessons, in the given
// order.
std::vector<std::uint8_t> summary_bytes(const std::string& title, const std::vector<std::string>& roster,
                                        const std::vector<summary_lesson>& lessons);

}  // namespace formats
