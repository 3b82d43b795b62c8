/*
 * Checks the summary readers against files made by summary_bytes, some of them then damaged by
 * hand. The tests of collect_programs write real files to a temporary directory, because it
 * searches and opens by path; the others read from memory through in_memory. Several expected
 * values are byte positions worked out from the record layout, so a change of the layout changes
 * them too. The last test runs the readers over every possible cut of one file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "formats/summary_builder.h"
#include "logreview/summary_reader.h"
#include "platform/test_support.h"

namespace {

using namespace formats;
using namespace logreview;

// Built from the byte range, so NUL bytes inside a summary are kept when it is written to a file.
std::string text_of(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Keeps the bytes and the view of them together, since a source holds only pointers. The object
// must therefore outlive every source taken from it.
struct in_memory {
    std::vector<std::uint8_t> bytes;
    memory_bytes view{};
    summary_source source() {
        // Set anew at each call, so the view matches the vector even if the bytes were changed or
        // the object was copied.
        view = {bytes.data(), bytes.size()};
        return memory_source(&view);
    }
};

// The files are written out of title order. "Alpha" comes before "ALPHA2" only when case is
// ignored: by character code 'L' precedes 'l', and "ALPHA2" would lead.
TEST(CollectPrograms, ListsEverySummaryByTitleWithoutRegardToCase) {
    platform::testing::temp_dir dir;
    platform::testing::write_file(dir / "B.SUM", text_of(summary_bytes("beta", {}, {})));
    platform::testing::write_file(dir / "A.SUM", text_of(summary_bytes("Alpha", {}, {})));
    platform::testing::write_file(dir / "C.SUM", text_of(summary_bytes("ALPHA2", {}, {})));
    // Does not match the pattern, so it must appear neither in the list nor among the unreadable
    // files.
    platform::testing::write_file(dir / "NOTES.TXT", "not a summary");
    std::vector<program_entry> programs;
    std::vector<std::string> unreadable;
    ASSERT_EQ(collect_programs(dir.path() + "/", "*.SUM", &programs, &unreadable), 0);
    EXPECT_TRUE(unreadable.empty());
    sort_programs(&programs);
    ASSERT_EQ(programs.size(), 3u);
    EXPECT_EQ(programs[0].program_title, "Alpha");
    EXPECT_EQ(programs[0].summary_file_name, "A.SUM");
    EXPECT_EQ(programs[1].program_title, "ALPHA2");
    EXPECT_EQ(programs[2].program_title, "beta");
}

TEST(CollectPrograms, UnreadableSummariesAreLeftOutAndNamed) {
    platform::testing::temp_dir dir;
    platform::testing::write_file(dir / "A.SUM", text_of(summary_bytes("Alpha", {}, {})));
    platform::testing::write_file(dir / "EMPTY.SUM", "");
    platform::testing::write_file(dir / "ONE.SUM", "x");  // no whole record head
    platform::testing::make_dirs(dir / "SUB.SUM");        // not found by the search
    // Opening a FIFO for reading can wait for a writer, so this entry would show a search that
    // does not skip it.
    ASSERT_EQ(mkfifo((dir / "PIPE.SUM").c_str(), 0644), 0);
    platform::testing::write_file(dir / "Z.SUM", text_of(summary_bytes("Zeta", {}, {})));
    std::vector<program_entry> programs;
    std::vector<std::string> unreadable;
    // Unreadable files do not make the call fail. Nothing is sorted here, so both lists are
    // checked in the order of the search.
    EXPECT_EQ(collect_programs(dir.path() + "/", "*.SUM", &programs, &unreadable), 0);
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].program_title, "Alpha");
    EXPECT_EQ(programs[1].program_title, "Zeta");
    // A FIFO is not even found by the directory search.
    EXPECT_EQ(unreadable, (std::vector<std::string>{"EMPTY.SUM", "ONE.SUM"}));
}

TEST(CollectPrograms, NoSummaryAndTitleEdges) {
    platform::testing::temp_dir dir;
    std::vector<program_entry> programs;
    std::vector<std::string> unreadable;
    // An empty directory ends the search at once with "no more files", which is returned as 0.
    EXPECT_EQ(collect_programs(dir.path() + "/", "*.SUM", &programs, &unreadable), 0);
    EXPECT_TRUE(programs.empty());

    // A title of 50 characters keeps 38; a file that starts with another
    // record is listed under its own name.
    platform::testing::write_file(dir / "LONG.SUM", text_of(summary_bytes(std::string(50, 'T'), {}, {})));
    std::vector<std::uint8_t> odd = summary_bytes("x", {"AB"}, {});
    // The title record of "x" takes 6 bytes: 4 of head, the letter and its NUL. Without it the
    // file starts with the roster, a sound record of another type, so it is listed and not
    // reported as unreadable.
    odd.erase(odd.begin(), odd.begin() + 6);  // the title record
    platform::testing::write_file(dir / "ODD.SUM", text_of(odd));
    ASSERT_EQ(collect_programs(dir.path() + "/", "*.SUM", &programs, &unreadable), 0);
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].program_title, std::string(38, 'T'));
    EXPECT_EQ(programs[1].program_title, "ODD.SUM");
}

TEST(SortPrograms, ComparesTheFirstThirtyEightCharacters) {
    std::vector<program_entry> programs;
    // Upper and lower case are mixed so that an order by character code would show: it would give
    // "ACGbdef".
    for (const char* t : {"d", "C", "b", "A", "e", "f", "G"}) programs.push_back({"X.SUM", t});
    sort_programs(&programs);
    std::string order;
    for (const program_entry& p : programs) order += p.program_title;
    EXPECT_EQ(order, "AbCdefG");
}

// The ids are not in alphabetical order, so a reader that sorted them would fail; the order counts
// because a student's place is the index used elsewhere. Short ids come back filled with blanks to
// 10 characters.
TEST(SummaryRoster, FirstRosterRecordInFileOrder) {
    in_memory file{summary_bytes("Math", {"ZED", "ANN", "BOB"}, {})};
    std::vector<roster_id> roster;
    ASSERT_EQ(read_summary_roster(file.source(), &roster), 0);
    ASSERT_EQ(roster.size(), 3u);
    EXPECT_EQ(std::string(roster[0].begin(), roster[0].end()), "ZED       ");
    EXPECT_EQ(std::string(roster[2].begin(), roster[2].end()), "BOB       ");
}

TEST(SummaryRoster, MissingDamagedAndOverclaimingRosters) {
    std::vector<std::uint8_t> with_roster = summary_bytes("Math", {"ANN", "BOB"}, {});
    // The title record takes 9 bytes: 4 of head, "Math" and its NUL. The roster record starts at
    // offset 9.
    std::vector<std::uint8_t> title_only(with_roster.begin(), with_roster.begin() + 9);  // "Math" record
    std::vector<std::uint8_t> end_mark = title_only;
    // A head alone: length 4 and type 255, which ends the search for a roster.
    end_mark.insert(end_mark.end(), {4, 0, 255, 0});
    std::vector<std::uint8_t> zero_length = title_only;
    // With length 0 the cursor would stay where it is, so the reader must give up instead of
    // looping.
    zero_length.insert(zero_length.end(), {0, 0, 7, 0});
    std::vector<std::uint8_t> overclaim = with_roster;
    // The count follows the 4 bytes of the roster's head. The record still has room for 2 ids, and
    // these 2 are expected.
    overclaim[9 + 4] = 200;  // student_count beyond the record
    std::vector<std::uint8_t> cut = with_roster;
    // Of the 20 bytes of ids 15 are left, which hold one whole id. The read still succeeds, with
    // that id alone.
    cut.resize(cut.size() - 5);  // the second id cut by the end of the file
    struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int status;
        std::size_t ids;
    } cases[] = {
        {"no roster record", title_only, platform::short_transfer, 0},
        {"type 255 first", end_mark, read_roster_missing, 0},
        {"zero record length", zero_length, read_roster_missing, 0},
        {"count beyond the record", overclaim, 0, 2},
        {"record cut by the file's end", cut, 0, 1},
    };
    for (auto& c : cases) {
        in_memory file{c.bytes};
        std::vector<roster_id> roster;
        // `what` names the case in a failure message, as all cases share these two checks.
        EXPECT_EQ(read_summary_roster(file.source(), &roster), c.status) << c.what;
        EXPECT_EQ(roster.size(), c.ids) << c.what;
    }
}

// Five lessons make four units. The first two share id and name; "Decimals" has id 1 as well, but
// another name, and so becomes a unit of its own. Id 0x0142 has a high byte that is not 0 and
// shows as its low byte, 0x42, "B". The names given as nullptr must come back as the "not named"
// texts.
TEST(UnitsAndLessons, UnitsGroupByNumberAndAllNameBytes) {
    in_memory file{summary_bytes("Math", {},
                                 {lesson_of(1, "Fractions", 1, "Halves"), lesson_of(1, "Fractions", 2, "Thirds"),
                                  lesson_of(1, "Decimals", 3, "Tenths"), lesson_of(0x0142, "Shapes", 7, nullptr),
                                  lesson_of(2, nullptr, 1, "Plain")})};
    std::vector<unit_entry> units;
    ASSERT_EQ(read_units_and_lessons(file.source(), &units), 0);
    ASSERT_EQ(units.size(), 4u);
    EXPECT_EQ(units[0].unit_name, "Fractions");
    ASSERT_EQ(units[0].lessons.size(), 2u);
    EXPECT_EQ(units[0].lessons[1].lesson_name, "Thirds");
    EXPECT_EQ(units[1].unit_name, "Decimals");
    EXPECT_EQ(number_text(units[2].unit_id), "B");
    EXPECT_EQ(units[2].lessons[0].lesson_name, "Lesson not named");
    EXPECT_EQ(number_text(units[2].lessons[0].lesson_id), "7");
    EXPECT_EQ(units[3].unit_name, "Unit not named");
}

TEST(UnitsAndLessons, LessonRecordsKeepTheirPlaceAndCounts) {
    std::vector<summary_activity> three = {activity_of(1, 0, "One"), activity_of(2, 0, "Two"),
                                           activity_of(3, 0, "Three")};
    std::vector<std::uint8_t> bytes = summary_bytes("Math", {"ANN"}, {lesson_of(1, "U", 1, "L", three)});
    in_memory file{bytes};
    std::vector<unit_entry> units;
    ASSERT_EQ(read_units_and_lessons(file.source(), &units), 0);
    const lesson_entry& lesson = units.at(0).lessons.at(0);
    EXPECT_EQ(lesson.activity_count, 3);
    // The roster record takes 16 bytes: 4 of head, 2 for the count and 10 for the one id.
    EXPECT_EQ(lesson.record_offset, 9u + 16u);  // after the title and roster records
    // The lesson header takes 146 bytes and each activity without results 72, so the record is 146
    // + 216 = 362 bytes long.
    EXPECT_EQ(lesson.record_length, 146u + 3 * 72u);
    // 25 + 362 = 387: the lesson is the last record and reaches exactly to the end of the file.
    EXPECT_EQ(lesson.record_offset + lesson.record_length, bytes.size());
}

// Five activities with two results each come before a sixth without results. Asking for 3 must
// stop early, and reaching the sixth shows that the reader steps over the results of each entry
// correctly.
TEST(LessonActivities, TakesTheFirstCountEntriesWithTheirResults) {
    std::vector<summary_activity> acts;
    for (int i = 0; i < 5; ++i) {
        acts.push_back(activity_of(static_cast<std::uint8_t>(i + 1), 0, "Act",
                                   {result_of(0, true, 1, 90, 0, 5), result_of(1, false, 2, 40, 1, 7)}));
    }
    acts.push_back(activity_of(0, 0xFF, "Lettered"));
    in_memory file{summary_bytes("Math", {"ANN", "BOB"}, {lesson_of(1, "U", 1, "L", acts)})};
    std::vector<unit_entry> units;
    ASSERT_EQ(read_units_and_lessons(file.source(), &units), 0);
    std::vector<activity_entry> activities;
    ASSERT_EQ(read_lesson_activities(file.source(), units[0].lessons[0], 3, &activities), 0);
    ASSERT_EQ(activities.size(), 3u);
    EXPECT_EQ(activities[2].activity_number, 3);
    ASSERT_EQ(activities[1].results.size(), 2u);
    EXPECT_EQ(activities[1].results[1].average_score, 40);
    // Uses the same vector again: the reader empties it first, so index 5 is the sixth activity
    // and not one added to the earlier three.
    ASSERT_EQ(read_lesson_activities(file.source(), units[0].lessons[0], 6, &activities), 0);
    // The summarizer letters an activity without identifier; the letter is
    // its number.
    EXPECT_EQ(number_text(activities[5].activity_number), "a");
}

// Every reader over every cut of a summary: nothing beyond the bytes is
// used, and what is read from a cut file is never more than from the whole.
TEST(SummaryReaders, EveryCutOfTheFileReadsSafely) {
    std::vector<summary_activity> acts = {activity_of(1, 0, "A", {result_of(0, true, 1, 90, 0, 5)}),
                                          activity_of(2, 0, "B", {result_of(0, false, 1, 40, 0, 3)})};
    const std::vector<std::uint8_t> whole =
        summary_bytes("Math", {"ANN", "BOB"}, {lesson_of(1, "U", 1, "L", acts), lesson_of(1, "U", 2, "M", acts)});
    // Starts with the empty file and includes the whole one, so each record is cut at each of its
    // bytes.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        in_memory file{std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(size))};
        std::string title;
        bool is_title = false;
        read_program_title(file.source(), &title, &is_title);
        std::vector<roster_id> roster;
        // The status is not checked, since many cuts rightly fail; the roster is then empty, which
        // the limit of 2 also allows.
        read_summary_roster(file.source(), &roster);
        EXPECT_LE(roster.size(), 2u);
        std::vector<unit_entry> units;
        // A cut is no error for this reader: it ends there and keeps the lessons before it.
        ASSERT_EQ(read_units_and_lessons(file.source(), &units), 0) << size;
        for (const unit_entry& u : units) {
            for (const lesson_entry& l : u.lessons) {
                // A lesson is listed only when its whole header was read, so the header must lie
                // within the cut.
                EXPECT_LE(l.record_offset + formats::lesson_header_size, size);
                std::vector<activity_entry> activities;
                if (read_lesson_activities(file.source(), l, l.activity_count, &activities) == 0) {
                    EXPECT_LE(activities.size(), 2u);
                }
            }
        }
    }
}

}  // namespace
