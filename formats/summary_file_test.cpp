/*
 * Checks the record walk, the reader and the writer of summary files against each other and
 * against bytes worked out by hand. The helpers build ids and keys, and read_back runs the reader
 * with a collector that keeps the problems in the order reported. Most cases write contents, read
 * them back and compare; the damage cases patch or cut a good file first, so their offsets depend
 * on the exact sizes of the records before them.
 */
#include "formats/summary_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/little_endian.h"

namespace formats {
namespace {

// The cursor's steps from the bytes at hand at a record, and its walk on
// by each record's length.
TEST(SummaryCursor, StepsFromTheBytesAtHand) {
    struct step_case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        record_step step;
        std::size_t length;
        std::uint8_t type;
    };
    // The length is little-endian: {200, 1} is 200 + 1 * 256 = 456. That step is still a record
    // with only three bytes held, as comparing held with length is left to the caller. Length and
    // type stay 0 until their bytes are there.
    const step_case cases[] = {
        {"nothing", {}, record_step::end, 0, 0},
        {"one byte", {9}, record_step::cut_head, 0, 0},
        {"a length alone", {9, 0}, record_step::cut_head, 9, 0},
        {"a length below 4", {3, 0, record_roster}, record_step::bad_length, 3, record_roster},
        {"a head, the record cut", {200, 1, record_lesson}, record_step::record, 456, record_lesson},
        {"a whole title", {5, 0, record_title, 0, 'A'}, record_step::record, 5, record_title},
    };
    for (const step_case& c : cases) {
        summary_record record;
        EXPECT_EQ(summary_cursor().look(c.bytes.data(), c.bytes.size(), &record), c.step) << c.name;
        EXPECT_EQ(record.held, c.bytes.size()) << c.name;
        EXPECT_EQ(record.length, c.length) << c.name;
        EXPECT_EQ(record.type, c.type) << c.name;
    }
    // A title of 4 bytes and a roster of 6. The second record starts at offset 4, and passing it
    // gives 10, the size of the array, where look finds no byte.
    const std::uint8_t two[] = {4, 0, record_title, 0, 6, 0, record_roster, 0, 0, 0};
    summary_cursor cursor;
    summary_record record;
    ASSERT_EQ(cursor.look(two, sizeof two, &record), record_step::record);
    cursor.pass(record);
    ASSERT_EQ(cursor.look(two + cursor.offset(), sizeof two - cursor.offset(), &record), record_step::record);
    EXPECT_EQ(record.offset, 4u);
    EXPECT_EQ(record.type, record_roster);
    cursor.pass(record);
    EXPECT_EQ(cursor.look(two + cursor.offset(), sizeof two - cursor.offset(), &record), record_step::end);
}

// Ids have a fixed width without terminator: shorter texts are padded with blanks and longer ones
// cut at 10.
roster_id id_of(const char* text) {
    roster_id id;
    id.fill(' ');
    std::memcpy(id.data(), text, std::strlen(text) < 10 ? std::strlen(text) : 10);
    return id;
}

summary_lesson lesson_of(std::uint16_t unit, std::uint16_t lesson) {
    summary_lesson l{};
    // The 0xFF bytes stay in both name fields; only the two ids are set over them.
    l.key.fill(0xFF);
    platform::put_le16(l.key.data() + key_unit_id, unit);
    platform::put_le16(l.key.data() + key_lesson_id, lesson);
    return l;
}

// The name must fit the 68 bytes behind code and qualifier; the rest of them stay NUL.
summary_activity activity_of(std::uint8_t code, std::uint8_t qualifier, const char* name) {
    summary_activity a{};
    a.key.fill(0);
    a.key[key_activity_code] = code;
    a.key[key_activity_qualifier] = qualifier;
    std::memcpy(a.key.data() + key_activity_name, name, std::strlen(name));
    return a;
}

struct problems {
    std::vector<summary_problem> seen;
    // Static so that it can serve as the plain function pointer the reader takes; the object comes
    // in through the context.
    static void collect(void* context, summary_problem p, int) {
        static_cast<problems*>(context)->seen.push_back(p);
    }
};

// Leave p out only for bytes that raise no problem, since collect writes through it.
summary_contents read_back(const std::vector<std::uint8_t>& bytes, problems* p = nullptr,
                           int read_error = 0) {
    summary_contents c;
    read_summary_records(bytes.data(), bytes.size(), read_error, &c, problems::collect, p);
    return c;
}

TEST(SummaryFile, EmptySummaryIsAnEmptyTitleAndAnEmptyRoster) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(write_summary_records({}, &bytes));
    // The title record is four bytes and a NUL, so its length is 5; the roster record is 6 long
    // with a count of 0.
    const std::vector<std::uint8_t> expected = {5, 0, 0, 0, 0, 6, 0, 1, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    problems p;
    const summary_contents c = read_back(bytes, &p);
    EXPECT_TRUE(p.seen.empty());
    ASSERT_EQ(c.titles.size(), 1u);
    EXPECT_EQ(c.titles[0], "");
    EXPECT_TRUE(c.roster.empty());
}

TEST(SummaryFile, RecordsSurviveWritingAndReading) {
    summary_contents c;
    c.titles = {std::string(50, 'T')};
    c.roster = {id_of("ADAMS"), id_of("BAKER")};
    summary_lesson l = lesson_of(256, 1);
    summary_activity a = activity_of(3, 0, "Counting");
    // Roster index 1 stands before 0 on purpose of the check below: entries come back in list
    // order, unsorted.
    a.results = {{1, 1, 0, 2, 74, 5, 30}, {0, 0, 0, 1, 50, 0, 10}};
    l.activities.push_back(a);
    c.lessons = {l, l};  // two lessons with the same key
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(write_summary_records(c, &bytes));
    EXPECT_EQ(platform::get_le16(bytes.data()), 55);  // the title is written in full
    const summary_contents back = read_back(bytes);
    ASSERT_EQ(back.titles.size(), 1u);
    EXPECT_EQ(back.titles[0], std::string(38, 'T'));
    EXPECT_EQ(back.roster, c.roster);
    // Lessons with equal keys stay apart; the reader does not merge them.
    ASSERT_EQ(back.lessons.size(), 2u);
    for (const summary_lesson& got : back.lessons) {
        EXPECT_EQ(got.key, l.key);
        ASSERT_EQ(got.activities.size(), 1u);
        ASSERT_EQ(got.activities[0].results.size(), 2u);
        EXPECT_EQ(got.activities[0].results[0].average_score, 74);
        EXPECT_EQ(got.activities[0].results[1].minutes_total, 10);
    }
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(write_summary_records(back, &again));
    // The title came back cut from 50 to 38 characters, so its record shrinks from 55 to 43 bytes,
    // and the rest keeps its size.
    EXPECT_EQ(again.size(), bytes.size() - 12);
}

TEST(SummaryFile, UnletteredActivitiesAreLetteredAtWritingAndClearedAtReading) {
    summary_contents c;
    summary_lesson l = lesson_of(1, 1);
    // 28 activities go two past the 26 small letters. Their codes from 0x30 on must all be
    // replaced by the writer.
    for (int i = 0; i < 28; ++i) {
        char name[3] = {static_cast<char>('A' + i / 10), static_cast<char>('0' + i % 10), 0};
        l.activities.push_back(activity_of(static_cast<std::uint8_t>(0x30 + i), 0xFF, name));
    }
    l.activities.push_back(activity_of(7, 0, "numbered"));
    c.lessons = {l};
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(write_summary_records(c, &bytes));
    std::string letters;
    std::size_t at = 5 + 6 + 146;  // title, roster, lesson head
    // Steps of 72 work because these activities have no results, so the headers follow each other
    // directly.
    for (std::size_t i = 0; i < l.activities.size(); ++i, at += 72) letters += static_cast<char>(bytes[at]);
    EXPECT_EQ(letters, std::string("abcdefghijklmnopqrstuvwxyzAB") + '\x07');
    const summary_contents back = read_back(bytes);
    for (std::size_t i = 0; i < 28; ++i)
        EXPECT_EQ(back.lessons[0].activities[i].key[key_activity_code], 0xFF);
    EXPECT_EQ(back.lessons[0].activities[28].key[key_activity_code], 7);
}

TEST(SummaryFile, DamagedRecordsAreReportedAndNeverReadBeyond) {
    summary_contents c;
    c.roster = {id_of("ADAMS"), id_of("BAKER")};
    summary_lesson l = lesson_of(1, 1);
    summary_activity a = activity_of(1, 0, "x");
    a.results = {{0, 0, 0, 1, 50, 0, 10}, {1, 0, 0, 1, 60, 0, 10}};
    l.activities = {a, a};
    c.lessons = {l};
    std::vector<std::uint8_t> good;
    ASSERT_TRUE(write_summary_records(c, &good));
    // The roster record is 6 + 2 * 10 = 26 bytes.
    const std::size_t roster_at = 5, lesson_at = 5 + 26;

    // Each row overwrites one field of the good file at the given offset. With a result count of
    // 9, the first activity has 338 - 218 = 120 bytes behind its header, room for 10 entries, so
    // it takes 9 and swallows the second header. Only 12 bytes are left, too few for another
    // activity, hence one activity and one problem.
    struct row {
        const char* what;
        std::size_t at;
        std::uint16_t value;
        std::vector<summary_problem> expected;
        std::size_t roster, lessons, activities;
    } rows[] = {
        {"record length below 4", roster_at, 3, {summary_problem::damaged_record}, 0, 0, 0},
        {"roster count beyond the record", roster_at + 4, 3, {summary_problem::damaged_record}, 2, 1, 2},
        {"activity count beyond the record", lesson_at + 144, 3, {summary_problem::damaged_record}, 2, 1, 2},
        {"result count beyond the record", lesson_at + 146 + 70, 9, {summary_problem::damaged_record}, 2, 1, 1},
        {"unknown record type", roster_at + 2, 7, {summary_problem::unknown_type}, 0, 1, 2},
        {"record longer than the file", lesson_at, 2000, {summary_problem::short_record}, 2, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<std::uint8_t> bytes = good;
        // The type is a single byte; a 16-bit write would change the byte after it too.
        if (r.at == roster_at + 2)
            bytes[r.at] = static_cast<std::uint8_t>(r.value);
        else
            platform::put_le16(bytes.data() + r.at, r.value);
        problems p;
        const summary_contents back = read_back(bytes, &p);
        EXPECT_EQ(p.seen, r.expected);
        EXPECT_EQ(back.roster.size(), r.roster);
        ASSERT_EQ(back.lessons.size(), r.lessons);
        // Rows that expect no lesson have no first element to look at.
        if (r.lessons) {
            EXPECT_EQ(back.lessons[0].activities.size(), r.activities);
        }
    }
    // Cut at every offset: a record cut short is reported, a cut between
    // records is silent, a read error is reported as such.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(cut));
        problems p;
        read_back(bytes, &p);
        const bool between = cut == 0 || cut == roster_at || cut == lesson_at;
        // One byte of a record gives no length, and the reader takes it as the end. From the
        // second byte on the length is known and the cut is reported.
        const bool inside_length = cut == 1 || cut == roster_at + 1 || cut == lesson_at + 1;
        if (between || inside_length)
            EXPECT_TRUE(p.seen.empty()) << cut;
        else
            EXPECT_EQ(p.seen, std::vector<summary_problem>{summary_problem::short_record}) << cut;
        problems e;
        read_back(bytes, &e, 23);
        // With a read error even a cut between records is reported, and just once, since the
        // reader returns after it.
        EXPECT_EQ(e.seen, std::vector<summary_problem>{summary_problem::file_error}) << cut;
    }
}

TEST(SummaryFile, LessonTooLongForItsLengthWordIsRefused) {
    summary_contents c;
    summary_lesson l = lesson_of(1, 1);
    summary_activity a = activity_of(1, 0, "x");
    // 146 + 72 + 5500 * 12 = 66218 is over 65535, while 5400 entries give 65018 and fit.
    a.results.resize(5500);
    l.activities = {a};
    c.lessons = {l};
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(write_summary_records(c, &bytes));
    c.lessons[0].activities[0].results.resize(5400);
    // The same vector can be used again, as the writer clears it first.
    EXPECT_TRUE(write_summary_records(c, &bytes));
}

TEST(SummaryFile, ResultOrderIsByStoredBytes) {
    // 256 is stored as 0, 1 and 1 as 1, 0, so 256 comes first. 257 is stored as 1, 1 and follows 1
    // by its second byte.
    EXPECT_LT(roster_index_order(256), roster_index_order(1));
    EXPECT_LT(roster_index_order(1), roster_index_order(257));
    EXPECT_LT(roster_index_order(254), roster_index_order(255));
}

}  // namespace
}  // namespace formats
