// The program's in-memory store against the reference algorithm (which
// rewrites and rereads the summary at every change of program): the summary
// files must be the same byte for byte, on classes of every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "formats/summary_builder.h"
#include "summarizer/test_support.h"
#include "tools/demo_class.h"

namespace summarizer::testing {
namespace {

using namespace formats;

// One activity a program can offer. The catalogue is drawn once per class, and blocks pick from it
// again and again, so the same activity returns under the same names across blocks, students and
// both rounds, which is what makes results gather in shared lists.
struct activity_plan {
    std::uint16_t unit_id, lesson_id;
    std::string unit_name, lesson_name, name;  // empty: never given
    std::uint8_t code, qualifier;
};

// What a class may look like. `programs` and `max_blocks` must be at least 1, since each is the
// upper end of a draw whose range would otherwise be empty; `max_activities` may be 0, which gives
// blocks without activities. Beyond six programs the names repeat and the catalogue entries run
// together.
struct class_shape {
    int students = 20;
    int programs = 3;
    int max_blocks = 4;
    int max_activities = 3;
    bool short_ids = true;  // ids with blanks, whose log names sort apart from the ids
    bool crowded = false;   // few activities, ids whose logs come in reverse roster order
};

// Makes a random class: the constructor draws the programs and their activities, then student_id()
// and write_round() draw from the same generator. A draw added, dropped or moved anywhere
// therefore changes everything made after it, and a seed then stands for another class.
struct class_maker {
    std::mt19937 rng;
    class_shape shape;
    std::vector<std::string> programs;
    std::map<std::string, std::vector<activity_plan>> catalog;
    std::map<std::string, std::string> titles;

    class_maker(unsigned seed, class_shape s) : rng(seed), shape(s) {
        const char* names[] = {"MATH", "READ", "Spell", "GEO", "SCI", "HIST"};
        for (int p = 0; p < shape.programs; ++p) {
            const std::string program = names[p % 6];
            programs.push_back(program);
            // Half the titles are 37 to 57 letters long, the others 5 to 35. Each program has its
            // own letter, so a title that lands in the wrong summary shows.
            titles[program] = text(pick(0, 1) ? 37 + pick(0, 20) : 5 + pick(0, 30), 'A' + p);
            const int units = shape.crowded ? 1 : pick(1, 3);
            for (int u = 0; u < units; ++u) {
                // One unit in five gets an id that needs its high byte. The two ranges (1 to 3,
                // 256 to 258) do not meet, so units of one program keep different ids.
                const std::uint16_t unit_id = pick(0, 4) == 0 ? static_cast<std::uint16_t>(256 + u) : static_cast<std::uint16_t>(u + 1);
                const std::string unit_name = pick(0, 3) ? "Unit " + std::to_string(u) + text(pick(0, 70), 'u') : "";
                const int lessons = shape.crowded ? 1 : pick(1, 3);
                for (int l = 0; l < lessons; ++l) {
                    const std::string lesson_name = pick(0, 3) ? "Lesson " + std::to_string(l) : "";
                    // A crowded class has three activities per program in a single lesson, so each
                    // result list collects a large part of the students.
                    const int acts = shape.crowded ? 3 : pick(1, 5);
                    for (int a = 0; a < acts; ++a) {
                        activity_plan plan{unit_id, static_cast<std::uint16_t>(l + 1), unit_name, lesson_name, "", 0, 0};
                        // Four kinds of code and qualifier. For a = 2 they are 3 with 0, 'c' with
                        // 1, 0xFF or 5 with 0xFF, and 0x82 with 0. The pair 0xFF, 0xFF does not
                        // depend on `a`, so two entries of one lesson may share it under different
                        // names.
                        switch (pick(0, 3)) {
                            case 0: plan.code = static_cast<std::uint8_t>(a + 1); plan.qualifier = 0; break;
                            case 1: plan.code = static_cast<std::uint8_t>('a' + a); plan.qualifier = 1; break;
                            case 2: plan.code = static_cast<std::uint8_t>(pick(0, 1) ? 0xFF : a + 3); plan.qualifier = 0xFF; break;
                            default: plan.code = static_cast<std::uint8_t>(0x80 + a); plan.qualifier = 0; break;
                        }
                        if (pick(0, 2)) plan.name = "Activity " + std::to_string(a) + text(pick(0, 1) ? 0 : 30 + pick(0, 40), 'n');
                        catalog[program].push_back(plan);
                    }
                }
            }
        }
    }

    // Both ends are included. Used as a condition, pick(0, n) is false once in n + 1 draws:
    // pick(0, 3) leaves something out one time in four.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    std::string text(int n, int c) { return std::string(static_cast<std::size_t>(n), static_cast<char>(c)); }

    // Draws an id that may have come before; the caller must drop repeats. Only the first letter
    // follows from `i`, and in a crowded class not even that.
    std::string student_id(int i) {
        std::string id;
        if (shape.crowded) {
            // "ABZZ" comes before "ABZ" by log name but after it on the roster.
            id = {static_cast<char>('A' + pick(0, 5)), static_cast<char>('A' + pick(0, 25))};
            // Ids of 2 to 10 characters: 156 letter pairs with nine possible tails make 1404 ids,
            // plenty for the 300 students of the largest crowded class and the 100 new ones its
            // second round may ask for.
            return id + std::string(static_cast<std::size_t>(pick(0, 8)), 'Z');
        }
        const int length = shape.short_ids ? pick(1, 10) : 10;
        id += static_cast<char>('A' + i % 26);
        for (int k = 1; k < length; ++k) id += static_cast<char>(pick(0, 4) == 0 ? 'A' + pick(0, 25) : '0' + pick(0, 9));
        // The blank goes in only when the id has more than three characters, so it stands inside
        // the id and is never its last character.
        if (shape.short_ids && pick(0, 5) == 0 && id.size() > 3) id[2] = ' ';
        return id;
    }

    // Draws one session of one program. Details are left out at random, so a name or title missing
    // from one block may arrive with a later one, and the stores must agree on what is kept.
    log_block_builder block() {
        const std::string& program = programs[static_cast<std::size_t>(pick(0, shape.programs - 1))];
        const int start = pick(0, 23 * 60 + 59), length = pick(0, 90);
        // A session may run past midnight: a start at 23:50 (1430) with 30 minutes gives 1460,
        // which wraps to 20, so the block ends at 00:20, earlier on the clock than it began.
        const int end = (start + length) % (24 * 60);
        log_block_builder b(program, start / 60, start % 60, end / 60, end % 60);
        if (pick(0, 3)) b.text(TUPLE_PROGRAM_TITLE, titles[program]);
        const auto& acts = catalog[program];
        const int count = pick(0, shape.max_activities);
        for (int k = 0; k < count; ++k) {
            // The constructor gives each program at least one activity, so the range is not empty.
            // Draws are independent: a block may hold the same activity twice.
            const activity_plan& plan = acts[static_cast<std::size_t>(pick(0, static_cast<int>(acts.size()) - 1))];
            // The unit id and the lesson id are each replaced by 0xFFFF one time in five,
            // independently, so a record may carry one of them without the other.
            activity_record r = blank_activity(pick(0, 4) ? plan.unit_id : 0xFFFF, pick(0, 4) ? plan.lesson_id : 0xFFFF,
                                               plan.code, plan.qualifier);
            if (pick(0, 5) == 0) r.activity_code = 0x99;  // code not given this time
            // Two draws in five set neither score nor counts. Correct answers and items presented
            // are drawn apart, so a record may claim 15 correct of 3 presented; the stores must
            // treat such records alike too.
            switch (pick(0, 4)) {
                case 0: r.score = static_cast<std::uint8_t>(pick(0, 100)); break;
                case 1: r.correct_count = static_cast<std::uint16_t>(pick(0, 20)); r.wrong_count = static_cast<std::uint16_t>(pick(0, 20)); break;
                case 2: r.correct_count = static_cast<std::uint16_t>(pick(0, 20)); r.items_presented = static_cast<std::uint16_t>(pick(0, 20)); break;
                default: break;
            }
            if (pick(0, 1)) r.mastery_level = static_cast<std::uint8_t>(pick(50, 100));
            if (pick(0, 3) == 0) r.mastered = 1;
            if (pick(0, 1)) r.minutes = static_cast<std::uint16_t>(pick(0, 30));
            if (pick(0, 1)) r.h_count = static_cast<std::uint16_t>(pick(0, 9));
            b.activity(r);
            // Names follow the record they belong to, so they must be added after activity(). The
            // tuple of type 99 sometimes falls between them, to check that the names after it are
            // still found.
            if (!plan.unit_name.empty() && pick(0, 2)) b.text(TUPLE_UNIT_NAME, plan.unit_name);
            if (pick(0, 6) == 0) b.text(99, "not read");
            if (!plan.lesson_name.empty() && pick(0, 2)) b.text(TUPLE_LESSON_NAME, plan.lesson_name);
            if (!plan.name.empty() && pick(0, 3)) b.text(TUPLE_ACTIVITY_NAME, plan.name);
            // The count is drawn once, when the loop starts: one activity in four gets one to four
            // item scores.
            for (int i = pick(0, 3) == 0 ? pick(1, 4) : 0; i > 0; --i) b.item_score(static_cast<std::uint8_t>(pick(0, 100)));
        }
        return b;
    }

    // One round of logs for the students, written into every directory.
    void write_round(const std::vector<std::string>& students, const std::vector<std::string>& dirs) {
        for (const std::string& st : students) {
            std::vector<log_block_builder> blocks;
            for (int b = pick(1, shape.max_blocks); b > 0; --b) blocks.push_back(block());
            // The blocks are drawn before this loop, so each directory gets the same ones. Drawing
            // them inside it would give the stores different logs and make the comparison
            // meaningless.
            for (const std::string& d : dirs) write_log(d, st, blocks);
        }
    }
};

// Deletes the logs, whose names end in '@', and leaves the summaries, so that the next round folds
// only its own logs into what the last one wrote.
void remove_logs(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().string().back() == '@') fs::remove(e.path());
}

void expect_same_summaries(const std::string& reference, const std::string& fast, const std::string& what) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(reference))
        if (e.path().extension() == ".SUM") names.insert(e.path().filename().string());
    std::set<std::string> fast_names;
    for (const auto& e : fs::directory_iterator(fast))
        if (e.path().extension() == ".SUM") fast_names.insert(e.path().filename().string());
    // Both sets are compared because the loop below goes through the reference's names only: a
    // summary that just the fast store wrote would pass unseen there.
    EXPECT_EQ(names, fast_names) << what;
    // Two stores that write nothing compare equal and show nothing.
    EXPECT_FALSE(names.empty()) << what << ": the reference store wrote no summary";
    for (const std::string& n : names) {
        const std::vector<std::uint8_t> want = read_bytes(reference + n), got = read_bytes(fast + n);
        // With both ends given, the search stops at the end of the shorter file. If 100 bytes are
        // wanted and 80 matching ones came, `w` stands at byte 80 and `g` at its end, so a file
        // cut short is reported like a wrong byte, with "end" on its side.
        const auto [w, g] = std::mismatch(want.begin(), want.end(), got.begin(), got.end());
        if (w == want.end() && g == got.end()) continue;
        const std::size_t at = static_cast<std::size_t>(w - want.begin());
        ADD_FAILURE() << what << " " << n << ": first difference at byte " << at << " of " << want.size()
                      << " (reference) and " << got.size() << " (fast): "
                      << (w == want.end() ? std::string("end") : std::to_string(*w)) << " against "
                      << (g == got.end() ? std::string("end") : std::to_string(*g));
    }
}

// Runs one class through both stores twice: first into empty directories, then over the summaries
// of the first round, each store over its own. The second round thus also tests reading summaries
// back in.
void compare_on(unsigned seed, class_shape shape) {
    scratch s;
    const std::string reference = s.dir("reference"), fast = s.dir("fast");
    class_maker maker(seed, shape);
    std::vector<std::string> students;
    std::set<std::string> seen;
    while (static_cast<int>(students.size()) < shape.students) {
        std::string id = maker.student_id(static_cast<int>(students.size()));
        // Repeats are told by log name, not by id: two ids with one log name would share a file,
        // and the second log would replace the first. The loop ends only if the shape can give
        // enough different names.
        if (seen.insert(user_file_name(id, '@')).second) students.push_back(id);
    }
    const std::string what = "seed " + std::to_string(seed);
    maker.write_round(students, {reference, fast});
    run_store(store_kind::literal, reference, reference);
    run_store(store_kind::fast, fast, fast);
    expect_same_summaries(reference, fast, what + " round 1");
    // A second round over the summaries: some students again, some new.
    remove_logs(reference);
    remove_logs(fast);
    std::vector<std::string> second;
    // Every second student returns, so the roster holds students with and without new results.
    for (std::size_t i = 0; i < students.size(); i += 2) second.push_back(students[i]);
    for (int i = 0; i < shape.students / 3; ++i) {
        std::string id = maker.student_id(i + 7);
        // A repeated id is dropped here, not drawn again, so a third of the class is the most that
        // can join, and a class of one or two gets nobody new.
        if (seen.insert(user_file_name(id, '@')).second) second.push_back(id);
    }
    maker.write_round(second, {reference, fast});
    run_store(store_kind::literal, reference, reference);
    run_store(store_kind::fast, fast, fast);
    expect_same_summaries(reference, fast, what + " round 2");
}

// The summary's last round trip brings a new student into the middle of a
// roster of more than 256: the result lists it joins were sorted at that
// read-back by the indexes of before the student came.
TEST(StoreCompare, NewStudentInTheMiddleAfterTheLastReadBack) {
    scratch s;
    const std::string reference = s.dir("reference"), fast = s.dir("fast");
    // Same unit, lesson and score throughout: only the code tells the activities apart.
    auto record = [](std::uint8_t code) {
        activity_record r = blank_activity(1, 1, code, 0);
        r.score = 50;
        return r;
    };
    std::vector<std::string> students;
    for (int i = 0; i < 300; ++i) students.push_back("S" + std::to_string(1000 + i));
    for (const std::string& d : {reference, fast}) {
        for (const std::string& st : students)
            write_log(d, st, {log_block_builder("MATH", 9, 0, 9, 9).activity(record(1)).activity(record(2))});
    }
    run_store(store_kind::literal, reference, reference);
    run_store(store_kind::fast, fast, fast);
    expect_same_summaries(reference, fast, "first round");
    for (const std::string& d : {reference, fast}) {
        remove_logs(d);
        // Read back once for READ, once more for MATH with the new student.
        write_log(d, "S1000", {log_block_builder("MATH", 9, 0, 9, 9).activity(record(3)),
                               log_block_builder("READ", 9, 0, 9, 9).activity(record(1))});
        // S1150A sorts between S1150 (index 150) and S1151, so it takes index 151 and moves those
        // behind it up by one. Activity 3 is new in this round, while activity 1 already has
        // results of 300 students.
        write_log(d, "S1150A", {log_block_builder("MATH", 9, 0, 9, 9).activity(record(3)).activity(record(1))});
        write_log(d, "S1151", {log_block_builder("MATH", 9, 0, 9, 9).activity(record(3)),
                               log_block_builder("READ", 9, 0, 9, 9).activity(record(1))});
        write_log(d, "S1160A", {log_block_builder("MATH", 9, 0, 9, 9).activity(record(2)).activity(record(1))});
    }
    run_store(store_kind::literal, reference, reference);
    run_store(store_kind::fast, fast, fast);
    expect_same_summaries(reference, fast, "second round");
}

// Summaries damaged in the ways a result list can be: folded into by old
// and new students (before, among and after the roster) over round trips.
TEST(StoreCompare, DamagedSummaries) {
    struct damaged {
        const char* what;
        std::vector<std::string> roster;
        std::vector<std::uint16_t> first, second;  // the roster indexes of two activities' results
    };
    // Indexes count from 0, so on a roster of three, 5 and 4 point past the end. In the last case
    // a student placed in front moves each index up by one, and 65535 + 1 is 0 in 16 bits.
    const damaged cases[] = {
        {"an index beyond the roster, twice in a list", {"B", "D", "F"}, {5, 1, 5, 0}, {4}},
        {"a student's result repeated", {"B", "D", "F"}, {1, 1, 2}, {0, 0}},
        {"an id twice on the roster", {"B", "D", "D", "F"}, {1, 2, 3}, {2}},
        {"index 65535, which a new student brings round to the first", {"B", "D", "F"}, {65535, 1}, {0, 65535}},
    };
    auto results = [](const std::vector<std::uint16_t>& indexes) {
        std::vector<result_entry> r;
        // A value taken from the index makes the entries of different students differ (65535 gives
        // 15), so results put in the wrong order change the bytes.
        for (std::uint16_t i : indexes) r.push_back(result_of(i, false, 1, static_cast<std::uint16_t>(i % 90), 0, 5));
        return r;
    };
    auto block = [](const char* program, std::initializer_list<std::uint8_t> codes) {
        log_block_builder b(program, 9, 0, 9, 30);
        for (std::uint8_t code : codes) {
            activity_record r = blank_activity(1, 1, code, 0);
            r.score = static_cast<std::uint8_t>(40 + code);
            b.activity(r).text(TUPLE_UNIT_NAME, "Unit").text(TUPLE_LESSON_NAME, "Lesson");
        }
        return b;
    };
    for (const damaged& c : cases) {
        scratch s;
        const std::string reference = s.dir("reference"), fast = s.dir("fast");
        const std::vector<std::uint8_t> summary = summary_bytes(
            "Title", c.roster,
            {lesson_of(1, "Unit", 1, "Lesson",
                       {activity_of(1, 0, nullptr, results(c.first)), activity_of(2, 0, nullptr, results(c.second))})});
        // Both stores start from the same damaged file, as if an earlier run had left it.
        for (const std::string& d : {reference, fast}) {
            write_file(d + "MATH.SUM", summary);
            // A sorts before the roster, D is on it (twice in one case), E falls between D and F,
            // and G comes after. READ between the two MATH blocks makes the reference write MATH
            // back and read it again in the middle of each log.
            for (const char* student : {"A", "D", "E", "G"})
                write_log(d, student, {block("MATH", {1, 2}), block("READ", {1}), block("MATH", {2, 3})});
        }
        run_store(store_kind::literal, reference, reference);
        run_store(store_kind::fast, fast, fast);
        expect_same_summaries(reference, fast, c.what);
    }
}

TEST(StoreCompare, SmallClassesOfManyShapes) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        class_shape shape;
        // The remainders run through the sizes at different paces, so the seeds mix them: seed 12
        // gives 37 students, one program, one block each, at most two activities and full
        // ten-character ids, while seed 13 gives a single student.
        shape.students = 1 + static_cast<int>(seed % 13) * 3;
        shape.programs = 1 + static_cast<int>(seed % 4);
        shape.max_blocks = 1 + static_cast<int>(seed % 6);
        shape.max_activities = static_cast<int>(seed % 5);
        shape.short_ids = seed % 3 != 0;
        compare_on(seed, shape);
    }
}

TEST(StoreCompare, ClassesOfMoreThan256Students) {
    // One program: the summary is never written back during the run, so new
    // students move indexes of results already waiting in their lists.
    for (unsigned seed = 100; seed < 105; ++seed) {
        class_shape shape;
        // Seed 102 alone gives the class of one program, with 280 students. Seeds 100 and 103 give
        // two programs and 290 students, 101 and 104 three programs and 300.
        shape.students = 280 + static_cast<int>(seed % 3) * 10;
        shape.programs = 1 + static_cast<int>(seed % 3);
        shape.max_blocks = 4;
        shape.max_activities = 3;
        shape.crowded = true;
        compare_on(seed, shape);
    }
}

}  // namespace
}  // namespace summarizer::testing

namespace summarizer::testing {
namespace {

// The demo class generator's classes, every shape it can make; the fast
// store folds with `fold_threads` workers.
void compare_demo(demo::demo_options options, const std::string& what, int fold_threads = fold_worker_count()) {
    scratch s;
    const std::string reference = s.dir("reference"), fast = s.dir("fast");
    // Writes the log of every `every`-th student. Roster and log bytes come from the same options,
    // so index `i` means one student in both.
    auto write_logs = [&](const demo::demo_options& o, int every) {
        const std::vector<demo::demo_student> roster = demo::demo_roster(o);
        for (int i = 0; i < o.students; i += every) {
            const std::vector<std::uint8_t> bytes = demo::student_log_bytes(o, i);
            for (const std::string& d : {reference, fast})
                write_file(d + user_file_name(roster[static_cast<std::size_t>(i)].user_id, '@'), bytes);
        }
    };
    write_logs(options, 1);
    run_store(store_kind::literal, reference, reference);
    // The thread count goes to the fast store alone; the reference run is the same whatever the
    // count.
    run_store(store_kind::fast, fast, fast, fold_threads);
    expect_same_summaries(reference, fast, what + " round 1");
    remove_logs(reference);
    remove_logs(fast);
    // Other sessions for the second round: the step of 1000 keeps its seeds clear of the
    // first-round seeds used below. The options are this function's own copy.
    options.seed += 1000;
    write_logs(options, 2);
    run_store(store_kind::literal, reference, reference);
    run_store(store_kind::fast, fast, fast, fold_threads);
    expect_same_summaries(reference, fast, what + " round 2");
}

TEST(StoreCompare, DemoClassesOfEveryShape) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        demo::demo_options o;
        o.seed = seed;
        o.students = 3 + static_cast<int>(seed * 5 % 40);
        o.runs = 2 + static_cast<int>(seed % 7);
        o.programs = 1 + static_cast<int>(seed % 8);
        o.interleave = seed % 4 != 0;
        // Seeds divisible by 3 use the default shapes, seeds 1, 4, 7 and 10 all shapes but the big
        // blocks, and seeds 2, 5, 8 and 11 the full set.
        o.shapes = seed % 3 == 0 ? demo::demo_shapes{} : demo::all_shapes();
        if (seed % 3 == 1) o.shapes.big_blocks = false;
        compare_demo(o, "demo seed " + std::to_string(seed));
    }
}

// However many threads fold (none, one, an odd number for eight programs),
// and whether the logs come in batches of many small ones or few large
// ones, each summary's blocks and read-backs keep their order.
TEST(StoreCompare, AnyNumberOfFoldingThreads) {
    for (const int threads : {0, 1, 3}) {
        for (const bool dense : {false, true}) {
            demo::demo_options o;
            // The seed depends on the thread count only, so the dense and the sparse class of one
            // count share it.
            o.seed = 40 + static_cast<std::uint32_t>(threads);
            o.students = dense ? 30 : 120;
            o.runs = dense ? 60 : 6;
            o.programs = 8;
            o.dense = dense;
            o.shapes = demo::all_shapes();
            o.shapes.big_blocks = false;
            compare_demo(o, std::to_string(threads) + " threads" + (dense ? ", dense" : ""), threads);
        }
    }
}

TEST(StoreCompare, DemoClassOfMoreThan256Students) {
    demo::demo_options o;
    o.seed = 77;
    // More students than one byte can number; the second round brings logs for 150 of the 300
    // places.
    o.students = 300;
    o.runs = 4;
    o.programs = 3;
    o.shapes = demo::all_shapes();
    o.shapes.big_blocks = false;
    compare_demo(o, "demo 300 students");
}

}  // namespace
}  // namespace summarizer::testing
