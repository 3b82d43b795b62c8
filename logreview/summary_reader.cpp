#include "logreview/summary_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/ascii.h"
#include "platform/dos_files.h"
#include "platform/dos_find.h"
#include "platform/little_endian.h"

namespace logreview {
namespace {


constexpr std::size_t record_head_size = 3;  // record_length, record_type
constexpr std::uint8_t record_end_mark = 255;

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
    if (offset >= bytes->size || count == 0) return 0;
    *got = std::min(count, bytes->size - offset);
    std::memcpy(buffer, bytes->data + offset, *got);
    return 0;
}

// Case-blind order of the first 38 characters of two titles.
int compare_titles(const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < formats::title_key_size; ++i) {
        const char x = i < a.size() ? platform::ascii_upper(a[i]) : '\0';
        const char y = i < b.size() ? platform::ascii_upper(b[i]) : '\0';
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        if (x == '\0') return 0;
    }
    return 0;
}

}  // namespace

summary_source file_source(int* handle) { return {read_file_at, handle}; }

summary_source memory_source(memory_bytes* bytes) { return {read_memory_at, bytes}; }

std::string number_text(std::uint16_t number) {
    if ((number >> 8) != 0) return std::string(1, static_cast<char>(number & 0xFF));
    return std::to_string(number);
}

std::string name_text(const std::uint8_t* field, const char* unnamed) {
    if (field[0] == 255) return unnamed;
    const void* nul = std::memchr(field, 0, name_field_size);
    const std::size_t n =
        nul == nullptr ? name_field_size : static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - field);
    return std::string(reinterpret_cast<const char*>(field), n);
}

int read_program_title(const summary_source& source, std::string* title, bool* is_title) {
    title->clear();
    *is_title = false;
    std::uint8_t record[4 + formats::title_key_size];
    std::size_t got = 0;
    if (int rc = source.read_at(source.context, 0, record, sizeof record, &got); rc != 0) return rc;
    if (got < record_head_size) return read_no_data;
    const std::size_t length = platform::get_le16(record);
    if (record[2] != formats::record_title || length < 4) return 0;
    *is_title = true;
    const std::size_t end = std::min({got, length, sizeof record});
    for (std::size_t i = 4; i < end && record[i] != 0; ++i) title->push_back(static_cast<char>(record[i]));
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
            if (status == 0) {
                bool is_title = false;
                status = read_program_title(file_source(&handle), &entry.program_title, &is_title);
                platform::dos_close(handle);
                // A file that does not start with a title is listed under its name.
                if (status == 0 && !is_title) entry.program_title = entry.summary_file_name;
            }
            if (status != 0) {
                unreadable->push_back(entry.summary_file_name);
                continue;
            }
            programs->push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        platform::dos_find_close(&found);
        programs->clear();
        unreadable->clear();
        return read_no_memory;
    }
    // The search ends with "no more files"; a directory that cannot be
    // searched fails like one without summaries.
    return rc == platform::dos_no_more_files ? 0 : rc;
}

void sort_programs(std::vector<program_entry>* programs) {
    std::vector<program_entry>& p = *programs;
    const std::size_t count = p.size();
    for (std::size_t gap = count / 2; gap > 0; gap /= 2) {
        for (std::size_t i = gap; i < count; ++i) {
            for (std::size_t j = i; j >= gap && compare_titles(p[j - gap].program_title, p[j].program_title) > 0;
                 j -= gap) {
                std::swap(p[j - gap], p[j]);
            }
        }
    }
}

int read_summary_roster(const summary_source& source, std::vector<formats::roster_id>* roster) {
    roster->clear();
    std::uint32_t at = 0;
    for (;;) {
        std::uint8_t head[6];
        std::size_t got = 0;
        if (int rc = source.read_at(source.context, at, head, sizeof head, &got); rc != 0) return rc;
        if (got < record_head_size) return read_no_data;
        const std::size_t length = platform::get_le16(head);
        if (head[2] == record_end_mark) return read_roster_missing;
        // A length that cannot hold a record head would never move the search on.
        if (length < 4) return read_roster_missing;
        if (head[2] != formats::record_roster) {
            at += static_cast<std::uint32_t>(length);
            continue;
        }
        if (got < 6 || length < 6) return read_no_data;
        // The ids the record claims, as far as the record and the file hold them.
        const std::size_t claimed = platform::get_le16(head + 4);
        const std::size_t room = (length - 6) / formats::roster_id_size;
        std::vector<std::uint8_t> ids;
        try {
            ids.resize(std::min(claimed, room) * formats::roster_id_size);
            if (int rc = source.read_at(source.context, at + 6, ids.data(), ids.size(), &got); rc != 0) {
                return rc;
            }
            const std::size_t n = got / formats::roster_id_size;
            roster->resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                std::memcpy((*roster)[i].data(), ids.data() + i * formats::roster_id_size,
                            formats::roster_id_size);
            }
        } catch (const std::bad_alloc&) {
            roster->clear();
            return read_no_memory;
        }
        return 0;
    }
}

int read_units_and_lessons(const summary_source& source, std::vector<unit_entry>* units) {
    units->clear();
    try {
        std::uint32_t at = 0;
        for (;;) {
            std::uint8_t head[formats::lesson_header_size];
            std::size_t got = 0;
            if (int rc = source.read_at(source.context, at, head, sizeof head, &got); rc != 0) {
                units->clear();
                return rc;
            }
            if (got < record_head_size) break;  // the end of the file
            const std::size_t length = platform::get_le16(head);
            if (length < 4) break;  // nothing after it can be found
            // A lesson record too short for its key, or cut by the end of the
            // file inside its key, holds no lesson.
            if (head[2] == formats::record_lesson && length >= formats::lesson_header_size &&
                got == formats::lesson_header_size) {
                const std::uint8_t* key = head + 4;
                const std::uint16_t unit_id = platform::get_le16(key + formats::key_unit_id);
                const std::uint8_t* name = key + formats::key_unit_name;
                auto unit = std::find_if(units->begin(), units->end(), [&](const unit_entry& u) {
                    return u.unit_id == unit_id && std::memcmp(u.unit_key.data(), name, name_field_size) == 0;
                });
                if (unit == units->end()) {
                    unit_entry u{};
                    u.unit_id = unit_id;
                    const void* nul = std::memchr(name, 0, name_field_size);
                    const std::size_t n = nul == nullptr ? name_field_size
                                                         : static_cast<std::size_t>(
                                                               static_cast<const std::uint8_t*>(nul) - name);
                    std::memcpy(u.unit_key.data(), name, n);
                    u.unit_name = name_text(u.unit_key.data(), "Unit not named");
                    if (units->size() == units->capacity()) units->reserve(units->size() + 256);
                    units->push_back(std::move(u));
                    unit = units->end() - 1;
                }
                lesson_entry lesson;
                lesson.lesson_id = platform::get_le16(key + formats::key_lesson_id);
                lesson.lesson_name = name_text(key + formats::key_lesson_name, "Lesson not named");
                lesson.activity_count = platform::get_le16(head + 144);
                lesson.record_offset = at;
                lesson.record_length = static_cast<std::uint16_t>(length);
                unit->lessons.push_back(std::move(lesson));
            }
            at += static_cast<std::uint32_t>(length);
        }
    } catch (const std::bad_alloc&) {
        units->clear();
        return read_no_memory;
    }
    return 0;
}

int read_lesson_activities(const summary_source& source, const lesson_entry& lesson, int count,
                           std::vector<activity_entry>* activities) {
    activities->clear();
    try {
        std::vector<std::uint8_t> record(lesson.record_length);
        std::size_t got = 0;
        if (int rc = source.read_at(source.context, lesson.record_offset, record.data(), record.size(), &got);
            rc != 0) {
            return rc;
        }
        if (got < formats::lesson_header_size) return read_no_data;
        std::size_t at = formats::lesson_header_size;
        for (int k = 0; k < count; ++k) {
            if (got - at < formats::activity_header_size) break;
            const std::uint8_t* entry = record.data() + at;
            activity_entry activity;
            activity.activity_number = static_cast<std::uint16_t>(
                entry[formats::key_activity_code] + 256 * entry[formats::key_activity_qualifier]);
            std::memcpy(activity.activity_name.data(), entry + formats::key_activity_name, name_field_size);
            const std::size_t claimed = platform::get_le16(entry + 70);
            at += formats::activity_header_size;
            const std::size_t room = (got - at) / formats::result_entry_size;
            const std::size_t n = std::min(claimed, room);
            activity.results.reserve(n);
            for (std::size_t r = 0; r < n; ++r) {
                activity.results.push_back(
                    formats::decode_result_entry(record.data() + at + r * formats::result_entry_size));
            }
            activities->push_back(std::move(activity));
            if (n < claimed) break;  // the next entry would start beyond what was read
            at += n * formats::result_entry_size;
        }
    } catch (const std::bad_alloc&) {
        activities->clear();
        return read_no_memory;
    }
    return 0;
}

}  // namespace logreview
