/*
 * Makes result entries, activities and lessons from plain values, the inner lists moved into the
 * outer ones, and turns the whole into bytes through write_summary_records. The keys are filled
 * here in their stored layout, so the writer copies them as they stand, save for the code of an
 * activity whose qualifier is 0xFF.
 */
#include "formats/summary_builder.h"

#include <algorithm>
#include <cstring>

#include "platform/little_endian.h"

namespace formats {
namespace {

void put_name(std::uint8_t* field, const char* name) {
    // Null and "" give different keys: 68 bytes 0xFF against 68 zero bytes.
    if (name == nullptr) {
        std::memset(field, 0xFF, 68);
        return;
    }
    std::memset(field, 0, 68);
    // A name of 68 characters or more fills the field and leaves no NUL.
    std::memcpy(field, name, std::min<std::size_t>(std::strlen(name), 68));
}

}  // namespace

result_entry result_of(std::uint16_t roster_index, bool mastered, std::uint16_t scored_runs,
                       std::uint16_t average_score, std::uint16_t h_total, std::uint16_t minutes_total) {
    return {roster_index, static_cast<std::uint8_t>(mastered ? 1 : 0), 0, scored_runs, average_score, h_total,
            minutes_total};
}

summary_activity activity_of(std::uint8_t code, std::uint8_t qualifier, const char* name,
                             std::vector<result_entry> results) {
    summary_activity a{};
    a.key[key_activity_code] = code;
    // With 0xFF here the writer stores a letter in place of `code`, and the reader then gives 0xFF
    // for it.
    a.key[key_activity_qualifier] = qualifier;
    put_name(a.key.data() + key_activity_name, name);
    a.results = std::move(results);
    return a;
}

summary_lesson lesson_of(std::uint16_t unit_id, const char* unit_name, std::uint16_t lesson_id,
                         const char* lesson_name, std::vector<summary_activity> activities) {
    summary_lesson l{};
    platform::put_le16(l.key.data() + key_unit_id, unit_id);
    platform::put_le16(l.key.data() + key_lesson_id, lesson_id);
    put_name(l.key.data() + key_unit_name, unit_name);
    put_name(l.key.data() + key_lesson_name, lesson_name);
    l.activities = std::move(activities);
    return l;
}

roster_id roster_id_of(const std::string& id) {
    roster_id r;
    // Short ids are padded with blanks, not NULs; long ones are cut to 10 characters.
    r.fill(' ');
    std::memcpy(r.data(), id.data(), std::min(id.size(), r.size()));
    return r;
}

std::vector<std::uint8_t> summary_bytes(const std::string& title, const std::vector<std::string>& roster,
                                        const std::vector<summary_lesson>& lessons) {
    summary_contents c;
    c.titles.push_back(title);
    for (const std::string& id : roster) c.roster.push_back(roster_id_of(id));
    c.lessons = lessons;
    std::vector<std::uint8_t> bytes;
    write_summary_records(c, &bytes);
    return bytes;
}

}  // namespace formats
