/*
 * Reads class summary files record by record through a summary_source, so the same readers work on
 * an open file and on bytes in memory. The record loops read a head at the cursor's offset, let
 * the cursor judge it, and pass the record to reach the next one. read_units_and_lessons keeps the
 * place and length of each lesson record, and read_lesson_activities later uses these to fetch
 * that one record again, so both need the same source. collect_programs stands above this: it
 * opens each file found just long enough to take its title. Lists are emptied before they are
 * filled, and running out of memory empties them again.
 */
#include "logreview/summary_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/ascii.h"
#include "platform/dos_files.h"
#include "platform/dos_find.h"
#include "platform/little_endian.h"
#include "platform/shell_sort.h"

namespace logreview {
namespace {

using formats::record_step;

// `context` points to the handle, which must therefore stay in place as long as the source is
// used. The count is set to 0 first, so a failed seek reports no bytes read.
int read_file_at(void* context, std::uint32_t offset, std::uint8_t* buffer, std::size_t count,
                 std::size_t* got) {
    const int handle = *static_cast<int*>(context);
    *got = 0;
    long position = 0;
    if (int rc = platform::dos_seek(handle, static_cast<long>(offset), platform::seek_set, &position);
        rc != 0) {
        return rc;
    }
    return platform::dos_read(handle, buffer, count, got);
}

int read_memory_at(void* context, std::uint32_t offset, std::uint8_t* buffer, std::size_t count,
                   std::size_t* got) {
    const auto* bytes = static_cast<const memory_bytes*>(context);
    *got = 0;
    // An offset at or past the end counts as the end of the file: 0 bytes and no error. The test
    // also keeps the subtraction below from wrapping around.
    if (offset >= bytes->size || count == 0) return 0;
    *got = std::min(count, bytes->size - offset);
    std::memcpy(buffer, bytes->data + offset, *got);
    return 0;
}

}  // namespace

summary_source file_source(int* handle) { return {read_file_at, handle}; }

summary_source memory_source(memory_bytes* bytes) { return {read_memory_at, bytes}; }

// For example, 0x0142 has the high byte 1 and gives the character 0x42, "B", while 0x0007 gives
// "7".
std::string number_text(std::uint16_t number) {
    if ((number >> 8) != 0) return std::string(1, static_cast<char>(number & 0xFF));
    return std::to_string(number);
}

std::string name_text(const std::uint8_t* field, const char* unnamed) {
    if (field[0] == 255) return unnamed;
    // The search is limited to the field because a name that fills all 68 bytes has no NUL; it is
    // then taken whole.
    const void* nul = std::memchr(field, 0, name_field_size);
    const std::size_t n =
        nul == nullptr ? name_field_size : static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - field);
    return std::string(reinterpret_cast<const char*>(field), n);
}

int read_program_title(const summary_source& source, std::string* title, bool* is_title) {
    title->clear();
    *is_title = false;
    // Holds the record head and the longest title kept, so one read is enough for any title
    // record.
    std::uint8_t record[formats::record_body_at + formats::title_key_size];
    std::size_t got = 0;
    if (int rc = source.read_at(source.context, 0, record, sizeof record, &got); rc != 0) return rc;
    formats::summary_record head;
    const record_step step = formats::summary_cursor().look(record, got, &head);
    // A file that ends before a whole head is a failure, and collect_programs names it as
    // unreadable. A bad length or another record type is not: it returns 0 with *is_title false,
    // and the file is listed under its own name.
    if (step == record_step::end || step == record_step::cut_head) return platform::short_transfer;
    if (step == record_step::bad_length || head.type != formats::record_title) return 0;
    *is_title = true;
    // The title ends at the first of three limits, or at a NUL before them: the bytes read, the
    // record's own length, and the buffer. A title without a NUL thus does not run into the next
    // record.
    const std::size_t end = std::min({got, head.length, sizeof record});
    for (std::size_t i = formats::record_body_at; i < end && record[i] != 0; ++i) {
        title->push_back(static_cast<char>(record[i]));
    }
    return 0;
}

int open_summary(const std::string& path, int* handle) {
    // Only read, so read-only: a summary the user may read but not write is
    // still a summary.
    return platform::dos_open_file(path, false, handle);
}

int collect_programs(const std::string& directory, const std::string& pattern,
                     std::vector<program_entry>* programs, std::vector<std::string>* unreadable) {
    programs->clear();
    unreadable->clear();
    platform::find_data found;
    int rc = platform::dos_find_first(directory + pattern, 0, &found);
    try {
        for (; rc == 0; rc = platform::dos_find_next(&found)) {
            program_entry entry;
            entry.summary_file_name = found.name;
            int handle = 0;
            int status = open_summary(directory + entry.summary_file_name, &handle);
            // `status` carries a failure of either the open or the title read to the one test
            // below. The handle is closed before that test, so an unreadable title does not leave
            // its file open.
            if (status == 0) {
                bool is_title = false;
                status = read_program_title(file_source(&handle), &entry.program_title, &is_title);
                platform::dos_close(handle);
                // A file that does not start with a title is listed under its name.
                if (status == 0 && !is_title) entry.program_title = entry.summary_file_name;
            }
            // One bad file does not end the search; `rc` belongs to the search alone and `status`
            // to the file.
            if (status != 0) {
                unreadable->push_back(entry.summary_file_name);
                continue;
            }
            programs->push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        // The exception leaves the search half done, so it is closed here before the lists are
        // emptied.
        platform::dos_find_close(&found);
        programs->clear();
        unreadable->clear();
        return platform::no_memory;
    }
    // The search ends with "no more files"; a directory that cannot be
    // searched fails like one without summaries.
    return rc == platform::dos_no_more_files ? 0 : rc;
}

void sort_programs(std::vector<program_entry>* programs) {
    // Case-blind order of the first 38 characters of the titles.
    platform::shell_sort(*programs, [](const program_entry& a, const program_entry& b) {
        // True when `a` belongs after `b`; titles that compare equal in these characters count as
        // in order.
        return platform::compare_blind(a.program_title, b.program_title, formats::title_key_size) > 0;
    });
}

// Walks the records from the start until the first roster, passing over others such as the title.
// The ids are then read in a second step, once the head has told how many there can be.
int read_summary_roster(const summary_source& source, std::vector<formats::roster_id>* roster) {
    roster->clear();
    formats::summary_cursor cursor;
    for (;;) {
        // Reaches up to the first id, so the record head and the student count come with one read.
        std::uint8_t head[formats::roster_ids_at];
        std::size_t got = 0;
        const auto at = static_cast<std::uint32_t>(cursor.offset());
        if (int rc = source.read_at(source.context, at, head, sizeof head, &got); rc != 0) return rc;
        formats::summary_record record;
        const record_step step = cursor.look(head, got, &record);
        if (step == record_step::end || step == record_step::cut_head) return platform::short_transfer;
        // A length that cannot hold a record head would never move the search on.
        if (step == record_step::bad_length || record.type == formats::record_end_mark) return read_roster_missing;
        if (record.type != formats::record_roster) {
            cursor.pass(record);
            continue;
        }
        // The count lies within these bytes; without them `head` would hold no count to use.
        if (got < formats::roster_ids_at || record.length < formats::roster_ids_at) return platform::short_transfer;
        // The ids the record claims, as far as the record and the file hold them.
        const std::size_t claimed = platform::get_le16(head + formats::roster_count_at);
        // The number of ids that fit in the record by its length. A count of 200 in a record with
        // room for 2 makes the buffer 2 ids long, so a false count can neither cost memory nor
        // reach into the next record.
        const std::size_t room = formats::roster_room(record.length);
        std::vector<std::uint8_t> ids;
        try {
            ids.resize(std::min(claimed, room) * formats::roster_id_size);
            if (int rc = source.read_at(source.context, at + formats::roster_ids_at, ids.data(), ids.size(), &got);
                rc != 0) {
                return rc;
            }
            // Whole ids only: when the file ends after 15 of 20 bytes, 15 / 10 gives one id and
            // the other 5 bytes are dropped.
            const std::size_t n = got / formats::roster_id_size;
            roster->resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                std::memcpy((*roster)[i].data(), ids.data() + i * formats::roster_id_size,
                            formats::roster_id_size);
            }
        } catch (const std::bad_alloc&) {
            roster->clear();
            return platform::no_memory;
        }
        return 0;
    }
}

// Goes through the whole file once and files each lesson under its unit, which is created at its
// first lesson. Reaching the end or a damaged length is no error here: what was found so far is
// kept and 0 is returned, so a file without lessons gives an empty table. A failed read empties
// the table.
int read_units_and_lessons(const summary_source& source, std::vector<unit_entry>* units) {
    units->clear();
    try {
        formats::summary_cursor cursor;
        for (;;) {
            std::uint8_t head[formats::lesson_header_size];
            std::size_t got = 0;
            const auto at = static_cast<std::uint32_t>(cursor.offset());
            if (int rc = source.read_at(source.context, at, head, sizeof head, &got); rc != 0) {
                units->clear();
                return rc;
            }
            formats::summary_record record;
            const record_step step = cursor.look(head, got, &record);
            // The end of the file, or a length after which nothing can be found.
            if (step != record_step::record) break;
            const std::size_t length = record.length;
            // A lesson record too short for its key, or cut by the end of the
            // file inside its key, holds no lesson.
            if (record.type == formats::record_lesson && length >= formats::lesson_header_size &&
                got == formats::lesson_header_size) {
                const std::uint8_t* key = head + formats::record_body_at;
                const std::uint16_t unit_id = platform::get_le16(key + formats::key_unit_id);
                const std::uint8_t* name = key + formats::key_unit_name;
                // A linear search from the front. The unit id alone does not decide: two units may
                // share an id and differ in name.
                auto unit = std::find_if(units->begin(), units->end(), [&](const unit_entry& u) {
                    return u.unit_id == unit_id && std::memcmp(u.unit_key.data(), name, name_field_size) == 0;
                });
                if (unit == units->end()) {
                    // The braces fill the key with zeros, so only the name itself need be copied
                    // and the rest of the 68 bytes is NUL.
                    unit_entry u{};
                    u.unit_id = unit_id;
                    const void* nul = std::memchr(name, 0, name_field_size);
                    const std::size_t n = nul == nullptr ? name_field_size
                                                         : static_cast<std::size_t>(
                                                               static_cast<const std::uint8_t*>(nul) - name);
                    std::memcpy(u.unit_key.data(), name, n);
                    u.unit_name = name_text(u.unit_key.data(), "Unit not named");
                    // Enlarges the table by 256 units at a time.
                    if (units->size() == units->capacity()) units->reserve(units->size() + 256);
                    units->push_back(std::move(u));
                    // Adding an entry may move the table, which would leave the old iterator
                    // invalid, so it is taken anew.
                    unit = units->end() - 1;
                }
                lesson_entry lesson;
                lesson.lesson_id = platform::get_le16(key + formats::key_lesson_id);
                lesson.lesson_name = name_text(key + formats::key_lesson_name, "Lesson not named");
                lesson.activity_count = platform::get_le16(head + formats::lesson_activity_count_at);
                // The activities are not read here; offset and length are all that
                // read_lesson_activities needs to find them.
                lesson.record_offset = at;
                lesson.record_length = static_cast<std::uint16_t>(length);
                unit->lessons.push_back(std::move(lesson));
            }
            // Done for every record, whether it gave a lesson or not; otherwise the loop would
            // read the same head again.
            cursor.pass(record);
        }
    } catch (const std::bad_alloc&) {
        units->clear();
        return platform::no_memory;
    }
    return 0;
}

int read_lesson_activities(const summary_source& source, const lesson_entry& lesson, int count,
                           std::vector<activity_entry>* activities) {
    activities->clear();
    try {
        // As long as the record, so a read cannot bring in bytes of the next one. Everything below
        // is then bounded by `got`, what the file really held.
        std::vector<std::uint8_t> record(lesson.record_length);
        std::size_t got = 0;
        if (int rc = source.read_at(source.context, lesson.record_offset, record.data(), record.size(), &got);
            rc != 0) {
            return rc;
        }
        if (got < formats::lesson_header_size) return platform::short_transfer;
        // The first activity entry follows the lesson header. `at` is handed on by address, so
        // that it can move from entry to entry.
        std::size_t at = formats::lesson_header_size;
        for (int k = 0; k < count; ++k) {
            formats::activity_in_record in;
            // Ends the list early when no further entry can be read, even if `count` asks for
            // more; the entries so far are kept.
            if (!formats::read_activity_at(record.data(), got, &at, &in)) break;
            activity_entry activity;
            // The qualifier becomes the high byte, which is what number_text tests: code 97 with
            // qualifier 1 gives 353 and shows as "a", code 3 with qualifier 0 shows as "3".
            activity.activity_number = static_cast<std::uint16_t>(
                in.key[formats::key_activity_code] + 256 * in.key[formats::key_activity_qualifier]);
            std::memcpy(activity.activity_name.data(), in.key + formats::key_activity_name, name_field_size);
            activity.results.reserve(in.held);
            // Runs to the entries held, not to those claimed, so a record cut short gives only
            // results that are there.
            for (std::size_t r = 0; r < in.held; ++r) {
                activity.results.push_back(formats::decode_result_entry(in.results + r * formats::result_entry_size));
            }
            activities->push_back(std::move(activity));
            if (in.held < in.claimed) break;  // the next entry would start beyond what was read
        }
    } catch (const std::bad_alloc&) {
        activities->clear();
        return platform::no_memory;
    }
    return 0;
}

}  // namespace logreview
