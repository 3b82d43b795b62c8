// Fuzz target: the report program's summary readers over any bytes, the way
// the program browser uses them: title, roster, units and lessons, then the
// activities of every lesson found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "logreview/summary_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace logreview;
    memory_bytes bytes{data, size};
    const summary_source source = memory_source(&bytes);
    std::string title;
    bool is_title = false;
    read_program_title(source, &title, &is_title);
    if (title.size() > formats::title_key_size) std::abort();
    std::vector<formats::roster_id> roster;
    if (read_summary_roster(source, &roster) == 0 && roster.size() * formats::roster_id_size > size) std::abort();
    std::vector<unit_entry> units;
    if (read_units_and_lessons(source, &units) != 0) return 0;
    for (const unit_entry& unit : units) {
        for (const lesson_entry& lesson : unit.lessons) {
            if (lesson.record_offset + formats::lesson_header_size > size) std::abort();
            std::vector<activity_entry> activities;
            read_lesson_activities(source, lesson, lesson.activity_count, &activities);
            std::size_t results = 0;
            for (const activity_entry& a : activities) results += a.results.size();
            if (activities.size() * formats::activity_header_size + results * formats::result_entry_size >
                lesson.record_length) {
                std::abort();
            }
        }
    }
    return 0;
}
