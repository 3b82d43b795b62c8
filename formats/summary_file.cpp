/*
 * Turns summary bytes into titles, roster and lessons, and such contents back into bytes. Reading
 * is a loop around a summary_cursor: look frames the next record, the loop deals with cut and
 * undersized ones, the switch decodes a whole record by its type, and pass moves on. Problems go
 * to the caller's callback, while what was decoded before them stays in the contents. Writing
 * works out a record's length first, then grows the byte vector by it and fills the record in
 * place.
 */
#include "formats/summary_file.h"

#include <cstring>

#include "platform/little_endian.h"

namespace formats {
namespace {

struct reader {
    summary_report_fn report;
    void* context;
    int read_error;
    void problem(summary_problem p) const {
        // The DOS error goes along only with file_error; other problems report 0. A null callback
        // drops the report.
        if (report != nullptr) report(context, p, p == summary_problem::file_error ? read_error : 0);
    }
};

void encode_result(const result_entry& r, std::uint8_t* p) {
    platform::put_le16(p, r.roster_index);
    p[2] = r.mastered;
    p[3] = r.filler;
    platform::put_le16(p + 4, r.scored_runs);
    platform::put_le16(p + 6, r.average_score);
    platform::put_le16(p + 8, r.h_total);
    platform::put_le16(p + 10, r.minutes_total);
}

// Returns false when the record claims more than it holds.
bool read_roster(const std::uint8_t* rec, std::size_t length, summary_contents* out) {
    if (length < roster_ids_at) return false;
    const std::size_t count = platform::get_le16(rec + roster_count_at);
    const std::size_t fit = roster_room(length);
    // The count is cut to the room there is: a record of 26 bytes has room for (26 - 6) / 10 = 2
    // ids, so a count of 3 stores two and returns false.
    const std::size_t n = count < fit ? count : fit;
    for (std::size_t i = 0; i < n; ++i) {
        roster_id id;
        std::memcpy(id.data(), rec + roster_ids_at + i * roster_id_size, roster_id_size);
        out->roster.push_back(id);
    }
    return count <= fit;
}

// A record below the header size adds no lesson. Past that point the lesson is added even when its
// activities break off, with those read so far.
bool read_lesson(const std::uint8_t* rec, std::size_t length, summary_contents* out) {
    if (length < lesson_header_size) return false;
    summary_lesson lesson;
    std::memcpy(lesson.key.data(), rec + record_body_at, lesson_key_size);
    const std::size_t count = platform::get_le16(rec + lesson_activity_count_at);
    std::size_t at = lesson_header_size;
    bool whole = true;
    for (std::size_t a = 0; a < count; ++a) {
        activity_in_record in;
        if (!read_activity_at(rec, length, &at, &in)) {
            whole = false;
            break;
        }
        summary_activity activity;
        std::memcpy(activity.key.data(), in.key, activity_key_size);
        // The writer puts a running letter into the code of such an activity, so the stored code
        // says nothing about it; 0xFF makes them alike again.
        if (activity.key[key_activity_qualifier] == 0xFF) activity.key[key_activity_code] = 0xFF;
        activity.results.reserve(in.held);
        for (std::size_t r = 0; r < in.held; ++r)
            activity.results.push_back(decode_result_entry(in.results + r * result_entry_size));
        lesson.activities.push_back(std::move(activity));
        // With entries missing, the position stands in the leftover bytes at the record's end and
        // not at another header, so the walk must stop here.
        if (in.held < in.claimed) {
            whole = false;
            break;
        }
    }
    out->lessons.push_back(std::move(lesson));
    return whole;
}

}  // namespace

// Mirrors encode_result; the caller must have all 12 bytes at p.
result_entry decode_result_entry(const std::uint8_t* p) {
    result_entry r{};
    r.roster_index = platform::get_le16(p);
    r.mastered = p[2];
    r.filler = p[3];
    r.scored_runs = platform::get_le16(p + 4);
    r.average_score = platform::get_le16(p + 6);
    r.h_total = platform::get_le16(p + 8);
    r.minutes_total = platform::get_le16(p + 10);
    return r;
}

std::array<std::uint8_t, title_key_size> title_key(const std::string& text) {
    std::array<std::uint8_t, title_key_size> key{};
    // A text of 38 bytes or more fills the key and leaves no zero at its end.
    std::memcpy(key.data(), text.data(), text.size() < title_key_size ? text.size() : title_key_size);
    return key;
}

void read_summary_records(const std::uint8_t* data, std::size_t size, int read_error,
                          summary_contents* contents, summary_report_fn report, void* context) {
    const reader rd{report, context, read_error};
    // The bytes beyond `size` could not be read: a record they cut is a
    // file error, not a short record.
    const summary_problem cut = read_error != 0 ? summary_problem::file_error : summary_problem::short_record;
    summary_cursor cursor;
    for (;;) {
        summary_record record;
        const std::uint8_t* rec = data + cursor.offset();
        // The subtraction cannot wrap: pass is reached only for a record held whole, so the offset
        // stays within size.
        const record_step step = cursor.look(rec, size - cursor.offset(), &record);
        // A single leftover byte cannot give a length and counts as the end. It is silent unless
        // reading failed, since then the true end is unknown.
        if (step == record_step::end || (step == record_step::cut_head && record.held < 2)) {
            if (read_error != 0) rd.problem(summary_problem::file_error);
            return;
        }
        // Comes before the test for a cut record, as two bytes are enough to know the length.
        // Going on with a length of 0 would look at the same record forever.
        if (record.length < least_record_length) {
            rd.problem(summary_problem::damaged_record);
            return;
        }
        if (step == record_step::cut_head || record.held < record.length) {
            rd.problem(cut);
            return;
        }
        const std::size_t length = record.length;
        bool whole = true;
        switch (record.type) {
            case record_title: {
                // Cannot wrap, because lengths below 4 have returned above.
                const std::size_t body = length - record_body_at;
                const std::size_t n = body < title_key_size ? body : title_key_size;
                std::string text(reinterpret_cast<const char*>(rec + record_body_at), n);
                contents->titles.push_back(text.substr(0, text.find('\0')));
                break;
            }
            case record_roster:
                whole = read_roster(rec, length, contents);
                break;
            case record_lesson:
                whole = read_lesson(rec, length, contents);
                break;
            default:
                rd.problem(summary_problem::unknown_type);
                break;
        }
        // Wrong counts inside a record do not stop the walk, since its length still leads to the
        // next one.
        if (!whole) rd.problem(summary_problem::damaged_record);
        cursor.pass(record);
    }
}

bool write_summary_records(const summary_contents& c, std::vector<std::uint8_t>* bytes) {
    bytes->clear();
    bool fits = true;
    std::string title = c.titles.empty() ? std::string() : c.titles.front();
    // The reader ends a title at its first NUL, so text behind one would be lost anyway.
    title = title.substr(0, title.find('\0'));
    // Four bytes before the text and one NUL after it. The NUL and the unused fourth byte come
    // from resize, which fills with zeros.
    const std::size_t title_length = title.size() + 5;
    if (title_length > 0xFFFF) return false;
    bytes->resize(title_length);
    platform::put_le16(bytes->data(), static_cast<std::uint16_t>(title_length));
    (*bytes)[2] = record_title;
    std::memcpy(bytes->data() + 4, title.data(), title.size());

    const std::size_t roster_length = 6 + roster_id_size * c.roster.size();
    // 6552 ids give 6 + 65520 = 65526 and still fit; one more gives 65536. On this return the
    // bytes already hold the title record.
    if (roster_length > 0xFFFF) return false;
    std::size_t at = bytes->size();
    bytes->resize(at + roster_length);
    // Taken after the resize, which may move the buffer and leave older pointers dangling.
    std::uint8_t* p = bytes->data() + at;
    platform::put_le16(p, static_cast<std::uint16_t>(roster_length));
    p[2] = record_roster;
    platform::put_le16(p + 4, static_cast<std::uint16_t>(c.roster.size()));
    for (std::size_t i = 0; i < c.roster.size(); ++i)
        std::memcpy(p + 6 + i * roster_id_size, c.roster[i].data(), roster_id_size);

    for (const summary_lesson& lesson : c.lessons) {
        std::size_t length = lesson_header_size;
        for (const summary_activity& a : lesson.activities)
            length += activity_header_size + result_entry_size * a.results.size();
        // Tested before the vector grows, so a lesson that is too long leaves no partial record.
        // The lessons after it are not written either. The limit also keeps each result count
        // within its 16 bits, as every entry takes 12 bytes.
        if (length > 0xFFFF || lesson.activities.size() > 0xFFFF) {
            fits = false;
            break;
        }
        at = bytes->size();
        bytes->resize(at + length);
        p = bytes->data() + at;
        platform::put_le16(p, static_cast<std::uint16_t>(length));
        p[2] = record_lesson;
        std::memcpy(p + 4, lesson.key.data(), lesson_key_size);
        platform::put_le16(p + 144, static_cast<std::uint16_t>(lesson.activities.size()));
        std::size_t off = lesson_header_size;
        // Starts anew for each lesson, and only activities with qualifier 0xFF use up a letter.
        std::uint8_t letter = 'a';
        for (const summary_activity& a : lesson.activities) {
            std::memcpy(p + off, a.key.data(), activity_key_size);
            if (a.key[key_activity_qualifier] == 0xFF) {
                // After 'z' the 27th such activity gets 'A'.
                if (letter > 'z') letter = 'A';
                p[off + key_activity_code] = letter++;
            }
            platform::put_le16(p + off + 70, static_cast<std::uint16_t>(a.results.size()));
            off += activity_header_size;
            for (const result_entry& r : a.results) {
                encode_result(r, p + off);
                off += result_entry_size;
            }
        }
    }
    return fits;
}

}  // namespace formats
