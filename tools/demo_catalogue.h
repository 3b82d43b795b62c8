// The fixed material of the demo class: courseware programs with their
// units, lessons and activities, student names and program comments.
#pragma once

#include <array>
#include <cstdint>

namespace demo {

struct program_plan {
    const char* name;
    const char* title;
    const char* long_title;  // used when long titles are asked for
    bool lettered_units;
    bool lettered_lessons;
    bool lettered_activities;
    std::uint8_t mastery_level;  // 0xFF: the program sets none
    bool item_scores;            // writes a score tuple per item
    std::array<const char*, 3> units;
    std::array<const char*, 4> lessons;
    std::array<const char*, 3> activities;
};

inline constexpr int program_count = 8;
extern const std::array<program_plan, program_count> program_plans;

extern const std::array<const char*, 48> last_names;
extern const std::array<const char*, 48> first_names;

// Comments a program writes after an activity; "%" stands for the score.
extern const std::array<const char*, 12> good_comments;
extern const std::array<const char*, 10> weak_comments;

}  // namespace demo
