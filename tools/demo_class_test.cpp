/*
 * Checks the generator in memory: rosters, item files and logs are made by the public functions
 * and nothing is written to disk. The logs go through parse_log, and the blocks it returns are
 * compared with the options that made them. For finer checks, activities_of groups a block's
 * tuples by activity, and survey folds the logs of a whole class into one set of flags that the
 * plain and the unusual demo are held against. Each test builds its own options, so the tests
 * share no state and may run in any order. Since a seed fixes the bytes, limits such as "more than
 * 20 changes" do not vary from run to run.
 */
#include "tools/demo_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "formats/user_id.h"
#include "tools/demo_calendar.h"
#include "tools/log_check.h"

namespace {

using demo::demo_options;
using demo_check::block_seen;
using demo_check::parse_log;
using demo_check::tuple_seen;

// One character per byte, so positions in the text are byte offsets in the file.
std::string text_of(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

// The other options keep their defaults, among them six programs, seed 1 and no unusual shapes.
demo_options small(int students, int runs) {
    demo_options o;
    o.students = students;
    o.runs = runs;
    return o;
}

TEST(DemoRoster, RecordsAreSeventyBytesWithTheirFields) {
    demo_options o = small(40, 1);
    auto students = demo::demo_roster(o);
    ASSERT_EQ(students.size(), 40u);
    std::string file = text_of(demo::roster_bytes(students));
    ASSERT_EQ(file.size(), 40u * 70u);
    // The places add up to 70: name 0 to 24, "(" at 25, user id 26 to 35, ")" at 36, menu path 37
    // to 67, then CR and LF.
    for (std::size_t i = 0; i < students.size(); ++i) {
        std::string r = file.substr(i * 70, 70);
        SCOPED_TRACE(r);
        EXPECT_EQ(r[25], '(');
        EXPECT_EQ(r[36], ')');
        EXPECT_EQ(r[37], '\\');
        EXPECT_EQ(r.substr(68), "\r\n");
        // The name with "_" for its blanks, then blank padding.
        std::string name = students[i].name;
        std::replace(name.begin(), name.end(), ' ', '_');
        EXPECT_EQ(r.substr(0, 25), name + std::string(25 - name.size(), ' '));
        std::string id = students[i].user_id;
        EXPECT_EQ(r.substr(26, 10), id + std::string(10 - id.size(), ' '));
        // The menu path names the user's "#" file in file-name form.
        EXPECT_EQ(r.substr(37, 31).find("\\STUDENTS\\MENUS\\" + formats::user_file_name(id, '#')), 0u);
    }
}

// Uses the largest class the options allow, where shortened ids are most likely to collide. The
// sets drop duplicates, so a size of 499 proves that ids and names are unique.
TEST(DemoRoster, FullClassHasUniqueShortIds) {
    auto students = demo::demo_roster(small(499, 1));
    ASSERT_EQ(students.size(), 499u);
    std::set<std::string> ids, names;
    for (const auto& s : students) {
        EXPECT_LE(s.user_id.size(), 10u);
        EXPECT_LE(s.name.size(), 25u);
        EXPECT_TRUE(std::all_of(s.user_id.begin(), s.user_id.end(),
                                [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }))
            << s.user_id;
        ids.insert(s.user_id);
        names.insert(s.name);
    }
    EXPECT_EQ(ids.size(), 499u);
    EXPECT_EQ(names.size(), 499u);
}

TEST(DemoFiles, ItemFileHoldsTheDescriptionBeforeTheCaret) {
    std::string item = text_of(demo::class_item_bytes(demo::demo_class_title));
    ASSERT_GT(item.size(), 2u);
    // The search skips the first two bytes, which are not part of the description, and whose
    // values therefore cannot be taken for the caret.
    std::size_t caret = item.find('^', 2);
    ASSERT_NE(caret, std::string::npos);
    EXPECT_EQ(item.substr(2, caret - 2), "Grade 5 Science - Room 12");
    EXPECT_GT(item.size(), caret + 1);  // a rest follows
}

// Header fields in range, tuples filling each block exactly.
void expect_sound_log(const std::vector<std::uint8_t>& bytes, const demo_options& o) {
    auto log = parse_log(bytes);
    // A fatal failure in a helper leaves only the helper: the calling test goes on with its next
    // student.
    ASSERT_EQ(log.fault, "");
    std::set<std::string> names;
    for (const auto& p : demo::demo_programs(o)) names.insert(p.name);
    for (const block_seen& k : log.blocks) {
        SCOPED_TRACE("block at " + std::to_string(k.offset));
        EXPECT_GE(k.start_year, 1980);
        // Dates compare as YYYYMMDD numbers, 1988-05-20 being 19880520. Only the start is held to
        // the end date, because a run past midnight may end on the day after it.
        EXPECT_LE(k.start_year * 10000 + k.start_month * 100 + k.start_day, o.end_date);
        for (int month : {k.start_month, k.end_month}) EXPECT_TRUE(month >= 1 && month <= 12);
        for (int day : {k.start_day, k.end_day}) EXPECT_TRUE(day >= 1 && day <= 31);
        for (int hour : {k.start_hour, k.end_hour}) EXPECT_LE(hour, 23);
        for (int minute : {k.start_minute, k.end_minute}) EXPECT_LE(minute, 59);
        long start = ((k.start_year * 100L + k.start_month) * 100 + k.start_day) * 10000 +
                     k.start_hour * 100 + k.start_minute;
        long end = ((k.end_year * 100L + k.end_month) * 100 + k.end_day) * 10000 + k.end_hour * 100 +
                   k.end_minute;
        EXPECT_LT(start, end);
        EXPECT_TRUE(names.count(k.program_name)) << k.program_name;
        EXPECT_TRUE(k.name_padding_clean);
        for (const tuple_seen& t : k.tuples) {
            // survey reads activity records up to byte 30, so a minimum of 33 bytes covers each
            // index it uses.
            if (t.id == formats::TUPLE_ACTIVITY) {
                EXPECT_GE(t.data.size(), 33u);
            }
        }
    }
}

// Covers the four pairs of shapes and order. The block count must stay at 30 in each, so a run
// with unusual data, even a bare one, still leaves exactly one block.
TEST(DemoLogs, EveryLogChainsToItsEndWithSoundHeaders) {
    for (bool shapes : {false, true}) {
        for (bool interleave : {true, false}) {
            demo_options o = small(12, 30);
            o.interleave = interleave;
            if (shapes) o.shapes = demo::all_shapes();
            for (int i = 0; i < o.students; ++i) {
                SCOPED_TRACE("student " + std::to_string(i) + (shapes ? " shapes" : ""));
                auto bytes = demo::student_log_bytes(o, i);
                expect_sound_log(bytes, o);
                EXPECT_EQ(parse_log(bytes).blocks.size(), 30u);
            }
        }
    }
}

// `a` and `b` are equal but separate options, which shows that the bytes depend on the option
// values and not on earlier calls. The last check shows that the student's index changes the log
// too.
TEST(DemoLogs, SameSeedSameBytesOtherSeedOtherBytes) {
    demo_options a = small(5, 10), b = a, c = a;
    c.seed = 2;
    EXPECT_EQ(demo::roster_bytes(demo::demo_roster(a)), demo::roster_bytes(demo::demo_roster(b)));
    EXPECT_NE(demo::roster_bytes(demo::demo_roster(a)), demo::roster_bytes(demo::demo_roster(c)));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(demo::student_log_bytes(a, i), demo::student_log_bytes(b, i));
        EXPECT_NE(demo::student_log_bytes(a, i), demo::student_log_bytes(c, i));
    }
    EXPECT_NE(demo::student_log_bytes(a, 0), demo::student_log_bytes(a, 1));
}

TEST(DemoLogs, SizeParametersAreHonoured) {
    struct size_case {
        int students, runs, programs;
    };
    // The first case has no runs: its log must parse to zero blocks.
    for (size_case s : {size_case{1, 0, 1}, size_case{3, 1, 2}, size_case{7, 40, 8}, size_case{2, 200, 3}}) {
        demo_options o = small(s.students, s.runs);
        o.programs = s.programs;
        EXPECT_EQ(demo::demo_roster(o).size(), static_cast<std::size_t>(s.students));
        EXPECT_EQ(demo::demo_programs(o).size(), static_cast<std::size_t>(s.programs));
        std::set<std::string> used;
        for (int i = 0; i < s.students; ++i) {
            auto log = parse_log(demo::student_log_bytes(o, i));
            EXPECT_EQ(log.blocks.size(), static_cast<std::size_t>(s.runs));
            for (const auto& k : log.blocks) used.insert(k.program_name);
        }
        EXPECT_LE(used.size(), static_cast<std::size_t>(s.programs));
        // The cases have 0, 3, 280 and 400 runs in all. Three runs may well miss one of two
        // programs, so only the two large cases must show every program.
        if (s.runs * s.students >= 40) {
            EXPECT_EQ(used.size(), static_cast<std::size_t>(s.programs));
        }
    }
}

// With eight programs kept together, the 60 blocks form eight groups with seven changes between
// them. A program left out, or one returned to later, would alter that count.
TEST(DemoLogs, GroupedLogsKeepEachProgramTogether) {
    for (bool interleave : {true, false}) {
        demo_options o = small(1, 60);
        o.programs = 8;
        o.interleave = interleave;
        auto log = parse_log(demo::student_log_bytes(o, 0));
        int changes = 0;
        for (std::size_t i = 1; i < log.blocks.size(); ++i) {
            // The comparison adds 1 for a change and 0 otherwise. Starting at 1 gives each block a
            // predecessor and skips an empty log.
            changes += log.blocks[i].program_name != log.blocks[i - 1].program_name;
        }
        if (interleave) {
            EXPECT_GT(changes, 20);
        } else {
            EXPECT_EQ(changes, 7);
        }
    }
}

// What one activity of a block shows: its record and the kinds of its
// attribute run.
struct activity_seen {
    std::vector<std::uint8_t> record;
    // A set, so several comments on one activity count as one kind.
    std::set<std::uint16_t> attributes;
};

// Relies on tuple order: a tuple belongs to the last activity before it, and those ahead of the
// first activity are dropped. Title, activity, 24, activity gives two entries, the first with
// attribute 24 and the second with none.
std::vector<activity_seen> activities_of(const block_seen& k) {
    std::vector<activity_seen> out;
    for (const tuple_seen& t : k.tuples) {
        if (t.id == formats::TUPLE_ACTIVITY) {
            out.push_back({t.data, {}});
        } else if (!out.empty()) {
            out.back().attributes.insert(t.id);
        }
    }
    return out;
}

// Which of the unusual shapes a class's logs show.
struct shapes_seen {
    std::set<int> given_combinations;  // bits: unit, lesson, activity id; unit, lesson, activity name
    bool lettered = false, numbered = false;
    bool qualifier_ff_with_code = false;
    bool untitled = false, long_title = false, unknown = false;
    bool past_midnight = false, header_only = false, title_only = false;
    bool long_name = false, long_comment = false, sparse = false, big = false;
};

// Flags are only ever turned on, so one block anywhere in the class is enough to set one. A false
// flag therefore speaks for all logs of all students.
shapes_seen survey(const demo_options& o) {
    shapes_seen s;
    // An id outside this set counts as unknown, so a new kind of tuple in the plain logs must be
    // added here or PlainDemoLooksOrdinary fails.
    const std::set<std::uint16_t> known = {1, 22, 24, 25, 26, 32, 34};
    for (int i = 0; i < o.students; ++i) {
        auto log = parse_log(demo::student_log_bytes(o, i));
        for (const block_seen& k : log.blocks) {
            bool titled = false;
            for (const tuple_seen& t : k.tuples) {
                // Only tuples before the first activity can title a block. A title behind other
                // tuples of that preamble still counts.
                if (t.id == formats::TUPLE_ACTIVITY) break;
                if (t.id == formats::TUPLE_PROGRAM_TITLE) {
                    titled = true;
                    s.long_title |= t.data.size() >= 37;
                }
            }
            s.untitled |= !titled;
            // A block with only a header has no title either, so it sets `untitled` as well.
            s.header_only |= k.tuples.empty();
            s.title_only |= k.tuples.size() == 1 && titled;
            // Comparing days of the month is enough for a run that ends the next day, also at a
            // month's end, where 31 becomes 1.
            s.past_midnight |= k.end_day != k.start_day;
            s.big |= k.length > 30000;
            for (const tuple_seen& t : k.tuples) {
                s.unknown |= !known.count(t.id);
                if (t.id >= 24 && t.id <= 26) s.long_name |= t.data.size() >= 68;
                if (t.id == formats::TUPLE_COMMENT) s.long_comment |= t.data.size() > 131;
            }
            for (const activity_seen& a : activities_of(k)) {
                unsigned unit = demo_check::word_at(a.record, 0), lesson = demo_check::word_at(a.record, 2),
                         act = demo_check::word_at(a.record, 4);
                // Each test yields 0 or 1 and is shifted to its own bit. An activity with all ids
                // and names gives 1 + 2 + 4 + 8 + 16 + 32 = 63; one with only its unit's id and
                // name gives 1 + 8 = 9.
                int bits = (unit != 0xFFFF) | (lesson != 0xFFFF) << 1 | (a.record[4] < 0x80) << 2 |
                           a.attributes.count(formats::TUPLE_UNIT_NAME) << 3 |
                           a.attributes.count(formats::TUPLE_LESSON_NAME) << 4 |
                           a.attributes.count(formats::TUPLE_ACTIVITY_NAME) << 5;
                s.given_combinations.insert(bits);
                for (unsigned w : {unit, lesson, act}) {
                    // FFFFh means that the id is not given. Without this line it would count as a
                    // lettered id, being above 255.
                    if (w == 0xFFFF) continue;
                    (w > 255 ? s.lettered : s.numbered) = true;
                }
                s.qualifier_ff_with_code |= a.record[5] == 0xFF && a.record[4] < 0x80;
                // Either of the two fields being absent is enough.
                s.sparse |= a.record[30] == 0xFF || demo_check::word_at(a.record, 28) == 0xFFFF;
            }
        }
    }
    return s;
}

TEST(DemoLogs, PlainDemoLooksOrdinary) {
    shapes_seen s = survey(small(25, 12));
    // Equality with the one value 63 means that every activity has all its ids and names, and also
    // that at least one activity was seen.
    EXPECT_EQ(s.given_combinations, std::set<int>{63});
    EXPECT_TRUE(s.lettered);
    EXPECT_TRUE(s.numbered);
    EXPECT_FALSE(s.qualifier_ff_with_code || s.untitled || s.long_title || s.unknown || s.past_midnight ||
                 s.header_only || s.long_name || s.long_comment || s.sparse || s.big);
}

TEST(DemoLogs, ShapesProduceEveryUnusualForm) {
    demo_options o = small(25, 30);
    o.shapes = demo::all_shapes();
    shapes_seen s = survey(o);
    // Six bits give 2 x 2 x 2 x 2 x 2 x 2 = 64 combinations, and each must turn up somewhere in
    // the 25 x 30 = 750 blocks.
    EXPECT_EQ(s.given_combinations.size(), 64u);
    EXPECT_TRUE(s.lettered);
    EXPECT_TRUE(s.numbered);
    EXPECT_TRUE(s.qualifier_ff_with_code);
    EXPECT_TRUE(s.untitled);
    EXPECT_TRUE(s.long_title);
    EXPECT_TRUE(s.unknown);
    EXPECT_TRUE(s.past_midnight);
    EXPECT_TRUE(s.header_only);
    EXPECT_TRUE(s.title_only);
    EXPECT_TRUE(s.long_name);
    EXPECT_TRUE(s.long_comment);
    EXPECT_TRUE(s.sparse);
    EXPECT_TRUE(s.big);
}

// The dense class: 2 to 6 activities a run over 6 units x 8 lessons x 12
// activities, every name given, and no lesson shared by so many students
// that its summary record (146 bytes, then 72 per activity and 12 per
// result) would pass 65535 bytes, which it did when every student started
// each program at its first lesson.
TEST(DemoLogs, DenseClassSpreadsOverALargeCourseAndFitsItsRecords) {
    // The largest class with many runs each, since the length of a lesson's record grows with the
    // number of students who reach it.
    demo_options o = small(499, 60);
    o.programs = 8;
    o.dense = true;
    std::map<std::string, std::set<unsigned>> units, lessons, codes;  // by program
    // program, unit, lesson -> activity code -> students
    std::map<std::tuple<std::string, unsigned, unsigned>, std::map<unsigned, std::set<int>>> reached;
    for (int i = 0; i < o.students; ++i) {
        for (const block_seen& k : parse_log(demo::student_log_bytes(o, i)).blocks) {
            const std::vector<activity_seen> activities = activities_of(k);
            EXPECT_GE(activities.size(), 2u);
            EXPECT_LE(activities.size(), 6u);
            for (const activity_seen& a : activities) {
                const unsigned unit = demo_check::word_at(a.record, 0), lesson = demo_check::word_at(a.record, 2);
                units[k.program_name].insert(unit);
                lessons[k.program_name].insert(lesson);
                codes[k.program_name].insert(a.record[4]);
                // Each count is 0 or 1, so the sum is 3 only when all three names are there.
                EXPECT_EQ(a.attributes.count(formats::TUPLE_UNIT_NAME) + a.attributes.count(formats::TUPLE_LESSON_NAME) +
                              a.attributes.count(formats::TUPLE_ACTIVITY_NAME),
                          3u);
                // The innermost set holds student indexes, so a student who repeats an activity is
                // counted once for it.
                reached[{k.program_name, unit, lesson}][a.record[4]].insert(i);
            }
        }
    }
    EXPECT_EQ(units.size(), 8u);
    for (const auto& [program, seen] : units) {
        SCOPED_TRACE(program);
        EXPECT_EQ(seen.size(), 6u);
        EXPECT_EQ(lessons[program].size(), 8u);
        EXPECT_EQ(codes[program].size(), 12u);
    }
    std::size_t largest = 0;
    for (const auto& [lesson, by_code] : reached) {
        std::size_t length = 146;
        // The limit is a real one: if all 499 students reached all 12 activities of a lesson, its
        // length would be 146 + 12 x (72 + 12 x 499) = 72866, above 65535.
        for (const auto& [code, students] : by_code) length += 72 + 12 * students.size();
        largest = std::max(largest, length);
    }
    EXPECT_LE(largest, 0xFFFFu);
}

// The demo's day: whatever weekday it is, a third of the class has its last
// run on it and another third on the day before; no run comes after it, and
// the other runs keep to the school days before those two.
TEST(DemoLogs, DemosDayAndTheDayBeforeHaveRuns) {
    struct day_case {
        int today;
        // Written out because subtracting 1 from the number fails at a month's start: 20240301
        // would give 20240300 and not 20240229.
        int yesterday;
    };
    const day_case days[] = {
        {20270102, 20270101},  // Saturday, after a Friday
        {20270103, 20270102},  // Sunday
        {20270104, 20270103},  // Monday, after a Sunday
        {20270106, 20270105},  // Wednesday
        {20240301, 20240229},  // Friday, after a leap day
    };
    for (const day_case& c : days) {
        SCOPED_TRACE(c.today);
        demo_options o = small(25, 12);
        o.today = c.today;
        int on_today = 0, on_yesterday = 0;
        for (int i = 0; i < o.students; ++i) {
            const std::vector<block_seen> blocks = parse_log(demo::student_log_bytes(o, i)).blocks;
            ASSERT_EQ(blocks.size(), 12u);
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                const block_seen& k = blocks[b];
                const int day = k.start_year * 10000 + k.start_month * 100 + k.start_day;
                // The log is in time order here, so a run on either of the two special days must
                // be its last block.
                const bool last = b + 1 == blocks.size();
                EXPECT_LE(day, c.today);
                if (day >= c.yesterday) {
                    EXPECT_TRUE(last) << "student " << i << " block " << b;
                    // The student's index decides the day: remainder 0 runs on the day itself, 1
                    // on the day before, and 2 on neither.
                    EXPECT_EQ(i % 3, day == c.today ? 0 : 1) << "student " << i;
                    (day == c.today ? on_today : on_yesterday) += 1;
                } else {
                    const long d = demo::days_from_civil({k.start_year, k.start_month, k.start_day});
                    // Days 0 and 6 are the weekend. Runs on the two special days never get here,
                    // as those may fall on one.
                    EXPECT_NE(demo::weekday(d), 0);
                    EXPECT_NE(demo::weekday(d), 6);
                }
            }
        }
        // Of the indexes 0 to 24, nine leave remainder 0 (0, 3, up to 24) and eight leave 1 (1, 4,
        // up to 22).
        EXPECT_EQ(on_today, 9);
        EXPECT_EQ(on_yesterday, 8);
    }
}

// Wide lessons: the first program's lessons hold 40, 20, 27 and 34
// activities, and the class reaches so many of them that a grid of the
// first lesson is wider than the screen's 34 columns; the others keep 3.
TEST(DemoLogs, WideLessonsOfTheFirstProgram) {
    demo_options o = small(25, 12);
    o.wide_lessons = true;
    // The wide lessons belong to whichever program comes first in the list, so its name is looked
    // up and not written here.
    const std::string wide = demo::demo_programs(o)[0].name;
    const unsigned sizes[] = {40, 20, 27, 34};
    std::map<std::tuple<std::string, unsigned, unsigned>, std::set<unsigned>> codes;  // by lesson
    for (int i = 0; i < o.students; ++i) {
        for (const block_seen& k : parse_log(demo::student_log_bytes(o, i)).blocks) {
            for (const activity_seen& a : activities_of(k)) {
                codes[{k.program_name, demo_check::word_at(a.record, 0), demo_check::word_at(a.record, 2)}].insert(
                    a.record[4]);
            }
        }
    }
    std::size_t widest = 0;
    for (const auto& [lesson, reached] : codes) {
        const auto& [program, unit, number] = lesson;
        SCOPED_TRACE(program + " " + std::to_string(unit) + " " + std::to_string(number));
        if (program == wide) {  // activities and lessons numbered from 1
            EXPECT_GE(*reached.begin(), 1u);
            // The set is sorted, so its last code is the highest. Lesson 1 takes index 0 and may
            // go up to 40, lesson 4 takes index 3 and may go up to 34; the remainder brings a
            // lesson 5 back to 40.
            EXPECT_LE(*reached.rbegin(), sizes[(number - 1) % 4]);
            widest = std::max(widest, reached.size());
        } else {
            EXPECT_LE(reached.size(), 3u);
        }
    }
    // Lessons of 20 or 27 activities cannot reach this count, so a lesson of 40 or 34 must have
    // been widely used.
    EXPECT_GE(widest, 34u);
}

}  // namespace
