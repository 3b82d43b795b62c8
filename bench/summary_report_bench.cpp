// Benchmark of the activities-mastered and class summary reports: a class of
// 499 students and one program of 40 units x 20 lessons (10 activities per
// lesson, a result of every student in each), in a summary file of about
// 48 MB. Prints the time to collect the programs, to open a lesson and build
// each grid, per key in the grid window (1000 PgDn, scripted), and the
// reading of the summary (its units and lessons, and every lesson's
// activities) against `cat` of the same file in the same run.
//
// Usage: summary_report_bench [--students N] [--units U] [--lessons L]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/options.h"
#include "bench/timing.h"
#include "formats/summary_builder.h"
#include "logreview/report_lines.h"
#include "logreview/report_program.h"
#include "logreview/summary_flow.h"
#include "logreview/summary_reader.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;
using namespace logreview;
using bench::now_seconds;

namespace {

// Writes a synthetic summary file into a fresh temporary directory, then times the logreview calls
// on it one after another in a single process, each stage feeding the next. The roster and the
// unit table read from the open file serve the full read of the lessons, the two grid builds and
// the scripted window. The student lists are built separately from the same generated ids, so the
// entries shown and the ids in the file agree. The printing comes after the last measurement, and
// the directory is removed at the end.
constexpr int activities_per_lesson = 10;

// Ids are zero-padded to a fixed width: 7 gives ST00007. Both the file's roster and the class
// entries take their ids from here, which keeps the two lists matched.
std::string student_id(int i) {
    char id[16];
    std::snprintf(id, sizeof id, "ST%05d", i);
    return id;
}

void write_summary(const fs::path& path, int students, int units, int lessons) {
    std::vector<std::string> roster;
    for (int i = 0; i < students; ++i) roster.push_back(student_id(i));
    std::vector<formats::summary_lesson> all;
    // The fixed seed gives repeated runs of one build with the same sizes the same results, so
    // their timings can be compared.
    std::mt19937 random(7);
    for (int u = 1; u <= units; ++u) {
        for (int l = 1; l <= lessons; ++l) {
            std::vector<formats::summary_activity> acts;
            for (int a = 1; a <= activities_per_lesson; ++a) {
                std::vector<formats::result_entry> results;
                for (int s = 0; s < students; ++s) {
                    // A result names its student by position in the roster built above, not by id,
                    // so s must follow the roster's order. The remainders bound the values: the
                    // flag is true about one time in three, and the numbers lie in 0 to 4, 0 to
                    // 100, 0 to 3 and 0 to 89.
                    results.push_back(formats::result_of(static_cast<std::uint16_t>(s), random() % 3 == 0,
                                                         static_cast<std::uint16_t>(random() % 5),
                                                         static_cast<std::uint16_t>(random() % 101),
                                                         static_cast<std::uint16_t>(random() % 4),
                                                         static_cast<std::uint16_t>(random() % 90)));
                }
                acts.push_back(formats::activity_of(static_cast<std::uint8_t>(a), 0, "Activity", std::move(results)));
            }
            all.push_back(formats::lesson_of(static_cast<std::uint16_t>(u), "Unit", static_cast<std::uint16_t>(l),
                                             "Lesson", std::move(acts)));
        }
    }
    const std::vector<std::uint8_t> bytes = formats::summary_bytes("Benchmark Program", roster, all);
    // The stream is closed when the function returns, so the size and the reads taken afterwards
    // in main see the complete file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds entries of fixed width: the name padded to 25 characters, then the id padded to 10
// between parentheses, 37 in all. Student 7 becomes "Student 7" with 16 spaces, followed by
// "(ST00007   )". Entry i carries the same id as roster position i.
student_entries class_entries(int students) {
    student_entries entries;
    for (int i = 0; i < students; ++i) {
        std::string name = "Student " + std::to_string(i);
        name.resize(25, ' ');
        std::string id = student_id(i);
        id.resize(10, ' ');
        entries.push_back(name + "(" + id + ")");
    }
    return entries;
}

}  // namespace

int main(int argc, char** argv) {
    const int students = bench::int_option(argc, argv, "--students", 499);
    const int units = bench::int_option(argc, argv, "--units", 40);
    const int lessons = bench::int_option(argc, argv, "--lessons", 20);
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("summary-report-bench-" + std::to_string(rd()));
    fs::create_directories(root);
    const fs::path file = root / "BENCH.SUM";
    write_summary(file, students, units, lessons);
    const std::string dir = root.string() + "/";
    std::printf("summary reports: %d students, %d units x %d lessons, %d activities each, %.1f MB summary\n",
                students, units, lessons, activities_per_lesson, static_cast<double>(fs::file_size(file)) / 1e6);

    // The 1000 PgDn of the grid window run through the scripted keyboard,
    // without frames.
    std::string keys;
    for (int i = 0; i < 1000; ++i) keys += "PgDn ";
    // With this last key the script holds 1001 keys, the number the window time is divided by
    // below.
    keys += "Esc";
    setenv("TOV_KEYS", keys.c_str(), 1);
    unsetenv("TOV_SCREEN");
    toolkit::program_start(logreview::identity, true);

    double start = now_seconds();
    std::vector<program_entry> programs;
    std::vector<std::string> unreadable;
    collect_programs(dir, "*.SUM", &programs, &unreadable);
    sort_programs(&programs);
    const double collect = now_seconds() - start;

    // This time includes starting a shell and cat, not just the reading.
    const double cat = bench::time_command("cat '" + file.string() + "' >/dev/null");

    int handle = 0;
    platform::dos_open(file.string(), platform::dos_read_write, false, &handle);
    const summary_source source = file_source(&handle);
    start = now_seconds();
    std::vector<formats::roster_id> roster;
    std::vector<unit_entry> unit_table;
    read_summary_roster(source, &roster);
    read_units_and_lessons(source, &unit_table);
    const double scan = now_seconds() - start;
    start = now_seconds();
    // The count is printed as a check on the read: with the default sizes the file holds 499 x 40
    // x 20 x 10 = 3,992,000 results.
    std::size_t results = 0;
    for (const unit_entry& u : unit_table) {
        for (const lesson_entry& l : u.lessons) {
            std::vector<activity_entry> acts;
            read_lesson_activities(source, l, l.activity_count, &acts);
            for (const activity_entry& a : acts) results += a.results.size();
        }
    }
    const double all_lessons = now_seconds() - start;

    const student_entries entries = class_entries(students);
    // A reference into unit_table, as are the pointers handed to lesson_report, so the table must
    // not change from here on.
    const lesson_entry& last = unit_table.back().lessons.back();
    double build[2] = {0, 0};
    const char kinds[2] = {'M', 'S'};
    for (int k = 0; k < 2; ++k) {
        start = now_seconds();
        std::vector<activity_entry> acts;
        // The grid reads no more activities than its kind allows, unlike the full read above,
        // which asks for the lesson's whole count. The read is inside the timing because opening a
        // lesson needs it.
        read_lesson_activities(source, last, std::min<int>(last.activity_count, activity_limit(kinds[k])), &acts);
        const std::vector<std::string> lines =
            build_report_lines({kinds[k], &entries, &roster, &acts, "X/-"});
        build[k] = now_seconds() - start;
    }

    startup_info info{};
    std::strcpy(info.class_title, "Benchmark Class");
    std::strcpy(info.data_directory, dir.c_str());
    start = now_seconds();
    // The time covers the whole call, including whatever it does before the first key, and this is
    // spread over the keys in the printed figure: 2.002 s would print as 2.000 ms per key.
    lesson_report({'M', &info, &entries, &roster, &source, &programs.front().program_title, &unit_table.back(), &last});
    const double window = now_seconds() - start;
    // The handle stays open until here because lesson_report is given the source made from it.
    platform::dos_close(handle);

    std::printf("  collect the programs:                 %9.3f ms\n", collect * 1e3);
    std::printf("  open a lesson and build the 'M' grid: %9.3f ms\n", build[0] * 1e3);
    std::printf("  open a lesson and build the 'S' grid: %9.3f ms\n", build[1] * 1e3);
    std::printf("  per key in the 'M' grid window:       %9.3f ms (1000 PgDn)\n", window / 1001 * 1e3);
    std::printf("  units and lessons of the summary:     %9.3f ms\n", scan * 1e3);
    std::printf("  every lesson's activities (%zu results): %9.3f ms\n", results, all_lessons * 1e3);
    // The ratio sets both passes over the summary against one cat: 0.2 s for the units and 0.3 s
    // for the lessons against 0.05 s would print 10.0.
    std::printf("  cat of the same file:                 %9.3f ms, whole read / cat %.1f\n", cat * 1e3,
                (scan + all_lessons) / cat);
    fs::remove_all(root);
    return 0;
}
