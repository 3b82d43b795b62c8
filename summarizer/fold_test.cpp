// Folding logs into summaries, through the whole run, with either store.
#include <gtest/gtest.h>

#include "platform/little_endian.h"
#include "summarizer/test_support.h"

namespace summarizer::testing {
namespace {

using namespace formats;

// Each test writes logs into one scratch directory, runs the whole summarizer over it with the
// store its parameter names, and checks MATH.SUM as read back from disk. The directory is passed
// to run_store twice, so a second run() in a test starts from the summary the first one left. s
// must stay declared before dir, whose initializer uses it.
struct fold_test : ::testing::TestWithParam<store_kind> {
    scratch s;
    std::string dir = s.dir("class");
    void run() { run_store(GetParam(), dir, dir); }
    summary_contents math() { return read_summary(dir + "MATH.SUM"); }
};

activity_record scored(std::uint16_t unit, std::uint16_t lesson, std::uint8_t code, std::uint8_t qualifier,
                       std::uint8_t score) {
    activity_record r = blank_activity(unit, lesson, code, qualifier);
    r.score = score;
    return r;
}

log_block_builder math_block() { return log_block_builder("MATH", 9, 0, 9, 30); }

// The number lies in the key low byte first, while keys are compared byte by byte, so lessons need
// not come in numeric order of their units.
std::uint16_t unit_of(const summary_lesson& l) { return platform::get_le16(l.key.data() + key_unit_id); }

TEST_P(fold_test, UnitNameFilledIntoTheLessonOfItsNumber) {
    write_log(dir, "ADAMS", {math_block().activity(scored(3, 1, 1, 0, 50))});
    // Only this log names the unit. One lesson with two results shows that the name went into the
    // lesson of unit 3 instead of making a second one.
    write_log(dir, "BAKER", {math_block().activity(scored(3, 1, 1, 0, 70)).text(TUPLE_UNIT_NAME, "Adding")});
    run();
    const summary_contents c = math();
    ASSERT_EQ(c.lessons.size(), 1u);
    EXPECT_EQ(unit_of(c.lessons[0]), 3);
    EXPECT_EQ(name_of(c.lessons[0].key, key_unit_name), "Adding");
    ASSERT_EQ(c.lessons[0].activities.size(), 1u);
    EXPECT_EQ(c.lessons[0].activities[0].results.size(), 2u);
}

TEST_P(fold_test, UnitNameWithoutNumberTakesTheKnownNumber) {
    write_log(dir, "ADAMS", {math_block().activity(scored(3, 1, 1, 0, 50)).text(TUPLE_UNIT_NAME, "Adding")});
    // 0xFFFF means the unit has no number here, so the name alone must lead to unit 3.
    write_log(dir, "BAKER", {math_block().activity(scored(0xFFFF, 1, 1, 0, 70)).text(TUPLE_UNIT_NAME, "Adding")});
    run();
    const summary_contents c = math();
    ASSERT_EQ(c.lessons.size(), 1u);
    EXPECT_EQ(unit_of(c.lessons[0]), 3);
    EXPECT_EQ(c.lessons[0].activities[0].results.size(), 2u);
}

TEST_P(fold_test, NewStudentBeforeTheRosterMovesEveryIndex) {
    write_log(dir, "MILLER", {math_block().activity(scored(1, 1, 1, 0, 50)).activity(scored(1, 1, 2, 0, 60))});
    write_log(dir, "ZORN", {math_block().activity(scored(1, 1, 1, 0, 70))});
    run();
    // The second run starts without these two files, so what the test finds for MILLER and ZORN
    // has to come from MATH.SUM.
    fs::remove(dir + user_file_name("MILLER", '@'));
    fs::remove(dir + user_file_name("ZORN", '@'));
    // ADAMS sorts in front of both students, so MILLER's stored index goes from 0 to 1 and ZORN's
    // from 1 to 2. ADAMS has a result only in the second activity, so the first activity's list
    // begins at index 1.
    write_log(dir, "ADAMS", {math_block().activity(scored(1, 1, 2, 0, 90))});
    run();
    const summary_contents c = math();
    ASSERT_EQ(c.roster.size(), 3u);
    EXPECT_EQ(c.roster[0], roster_id_of("ADAMS"));
    const auto& a1 = c.lessons[0].activities[0].results;
    const auto& a2 = c.lessons[0].activities[1].results;
    ASSERT_EQ(a1.size(), 2u);
    EXPECT_EQ(a1[0].roster_index, 1);  // MILLER
    EXPECT_EQ(a1[0].average_score, 50);
    EXPECT_EQ(a1[1].roster_index, 2);  // ZORN
    ASSERT_EQ(a2.size(), 2u);
    EXPECT_EQ(a2[0].roster_index, 0);  // ADAMS
    EXPECT_EQ(a2[0].average_score, 90);
    EXPECT_EQ(a2[1].roster_index, 1);
}

TEST_P(fold_test, UnidentifiedActivitiesAreLetteredByName) {
    log_block_builder b = math_block();
    // The names are given out of order, so the expected letters and the leading "apple" depend on
    // the sort and not on the order of folding.
    for (const char* name : {"cherry", "apple", "banana"})
        b.activity(scored(1, 1, 0xFF, 0xFF, 50)).text(TUPLE_ACTIVITY_NAME, name);
    b.activity(scored(1, 1, 0xFF, 0xFF, 60)).activity(scored(1, 1, 0x90, 0xFF, 70));  // no name: one entry
    write_log(dir, "ADAMS", {b});
    run();
    const std::vector<std::uint8_t> bytes = read_bytes(dir + "MATH.SUM");
    std::string letters, names;
    // Steps through the raw file to the first byte of each activity, because a read gives
    // unlettered activities code 0xFF again and the letters show only in the bytes. An activity
    // takes 72 bytes and 12 more for each result: with one result, the first at 167 is followed by
    // the next at 251.
    std::size_t at = 5 + 16 + 146;
    const summary_contents c = math();
    for (const summary_activity& a : c.lessons[0].activities) {
        letters += static_cast<char>(bytes[at]);
        at += 72 + 12 * a.results.size();
    }
    EXPECT_EQ(letters, "abcd");
    ASSERT_EQ(c.lessons[0].activities.size(), 4u);
    EXPECT_EQ(c.lessons[0].activities[0].key[key_activity_name], 'a');
    EXPECT_EQ(c.lessons[0].activities[3].results[0].scored_runs, 2);
}

// A student joins the roster only when an activity needs a result, so ADAMS is not on it.
TEST_P(fold_test, BlockWithoutActivitiesGivesTheEmptySummary) {
    write_log(dir, "ADAMS", {math_block()});
    run();
    const std::vector<std::uint8_t> expected = {5, 0, 0, 0, 0, 6, 0, 1, 0, 0, 0};
    EXPECT_EQ(read_bytes(dir + "MATH.SUM"), expected);
}

TEST_P(fold_test, LessonsInByteOrderOfTheirKeys) {
    // Low byte first, 256 is 00 01 and 1 is 01 00, so unit 256 sorts ahead of unit 1.
    write_log(dir, "ADAMS", {math_block().activity(scored(1, 1, 1, 0, 50)).activity(scored(256, 1, 1, 0, 50))});
    run();
    const summary_contents c = math();
    ASSERT_EQ(c.lessons.size(), 2u);
    EXPECT_EQ(unit_of(c.lessons[0]), 256);
    EXPECT_EQ(unit_of(c.lessons[1]), 1);
}

TEST_P(fold_test, MoreThan256StudentsInOneSummary) {
    // Names sorting after the ids of shorter ones make new students land
    // inside the roster, so indexes cross 256 while results are waiting.
    std::vector<std::string> students;
    for (int i = 0; i < 300; ++i) {
        // 7 and 300 share no factor, so i * 7 % 300 takes each value from 0 to 299 once, in
        // scattered order. For i = 1 the id becomes S1007B; for i = 0, S1000 is cut to S100 and
        // becomes S100A, which sorts after S1007B because digits come before letters.
        std::string id = "S" + std::to_string(1000 + i * 7 % 300);
        if (i % 3 == 0) id = id.substr(0, 4);
        students.push_back(id + char('A' + i % 26));
    }
    for (const std::string& st : students) {
        // The score follows from the name, so a result can be checked against the student its
        // index points to: S1007B gives 6 + 66 = 72.
        std::uint8_t score = static_cast<std::uint8_t>(st.size() + st.back());
        // The READ block between the two MATH blocks makes MATH go through a round trip inside
        // every student's log.
        write_log(dir, st,
                  {math_block().activity(scored(1, 1, 1, 0, score)),
                   log_block_builder("READ", 9, 0, 9, 10).activity(scored(1, 1, 1, 0, 5)),
                   math_block().activity(scored(1, 1, 2, 0, score))});
    }
    run();
    const summary_contents c = math();
    ASSERT_GE(c.roster.size(), 257u);
    for (const summary_activity& a : c.lessons[0].activities) {
        // Each student folds once into both activities, so a lost or doubled result changes the
        // size.
        ASSERT_EQ(a.results.size(), c.roster.size());
        // Indexes are ordered by their bytes, so past 255 a list is not in numeric order; each
        // result is checked through its own index, not its place.
        for (const result_entry& r : a.results) {
            ASSERT_LT(r.roster_index, c.roster.size());
            const roster_id& id = c.roster[r.roster_index];
            std::string text(id.begin(), id.end());
            text = text.substr(0, text.find(' '));
            EXPECT_EQ(r.average_score, static_cast<std::uint8_t>(text.size() + text.back()));
        }
    }
}

TEST_P(fold_test, ARoundTripBetweenBlocksCutsTheTitleAndClearsLetters) {
    auto activity = [](std::uint8_t code) {
        activity_record r = scored(1, 1, code, 0xFF, 50);
        return r;
    };
    // Codes 5 and 7 differ, but under qualifier 0xFF with the same name both must fold into one
    // entry, hence two scored runs.
    write_log(dir, "ADAMS",
              {math_block().text(TUPLE_PROGRAM_TITLE, std::string(50, 'T')).activity(activity(5)).text(TUPLE_ACTIVITY_NAME, "x"),
               log_block_builder("READ", 9, 0, 9, 10),
               math_block().activity(activity(7)).text(TUPLE_ACTIVITY_NAME, "x")});
    write_log(dir, "BAKER", {log_block_builder("READ", 9, 0, 9, 10).text(TUPLE_PROGRAM_TITLE, std::string(50, 'R'))});
    run();
    const summary_contents c = math();
    EXPECT_EQ(c.titles[0], std::string(38, 'T'));
    ASSERT_EQ(c.lessons[0].activities.size(), 1u);
    EXPECT_EQ(c.lessons[0].activities[0].results[0].scored_runs, 2);
    // READ had no title when it was written back for MATH; it came back
    // with an empty one, which BAKER's title does not replace.
    EXPECT_EQ(platform::get_le16(read_bytes(dir + "READ.SUM").data()), 5);
}

TEST_P(fold_test, TitleWrittenInFullWithoutARoundTrip) {
    write_log(dir, "ADAMS", {math_block().text(TUPLE_PROGRAM_TITLE, std::string(50, 'T'))});
    run();
    // The first two bytes count 5 more than the title's length: 5 + 50 = 55. The file holds the
    // full title, and only reading it cuts it to 38 characters.
    EXPECT_EQ(platform::get_le16(read_bytes(dir + "MATH.SUM").data()), 55);
    EXPECT_EQ(math().titles[0], std::string(38, 'T'));
}

TEST_P(fold_test, TwoLessonsWithOneKeyBothSurviveInTheirOrder) {
    summary_contents c;
    c.roster = {roster_id_of("ADAMS")};
    // The minutes tell the two lessons apart, as their keys are equal.
    for (std::uint16_t minutes : {10, 20}) {
        summary_lesson l{};
        // Apart from the two numbers the key stays 0xFF, to match what BAKER's activity without
        // names asks for.
        l.key.fill(0xFF);
        platform::put_le16(l.key.data() + key_unit_id, 1);
        platform::put_le16(l.key.data() + key_lesson_id, 1);
        summary_activity a{};
        a.key.fill(0);
        a.key[key_activity_code] = 1;
        a.results = {{0, 0, 0, 0, 0, 0, minutes}};
        l.activities = {a};
        c.lessons.push_back(l);
    }
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(write_summary_records(c, &bytes));
    write_file(dir + "MATH.SUM", bytes);
    write_log(dir, "BAKER", {math_block().activity(scored(1, 1, 1, 0, 50))});
    run();
    const summary_contents back = math();
    ASSERT_EQ(back.lessons.size(), 2u);
    EXPECT_EQ(back.lessons[0].key, back.lessons[1].key);
    ASSERT_EQ(back.lessons[0].activities[0].results.size(), 2u);  // BAKER joins the first
    EXPECT_EQ(back.lessons[0].activities[0].results[0].minutes_total, 10);
    ASSERT_EQ(back.lessons[1].activities[0].results.size(), 1u);
    EXPECT_EQ(back.lessons[1].activities[0].results[0].minutes_total, 20);
}

// Every expectation has to hold for both stores, so a change to the fast one that departs from the
// literal one's results fails here.
INSTANTIATE_TEST_SUITE_P(Stores, fold_test, ::testing::Values(store_kind::fast, store_kind::literal),
                         [](const auto& info) { return std::string(store_name(info.param)); });

}  // namespace
}  // namespace summarizer::testing
