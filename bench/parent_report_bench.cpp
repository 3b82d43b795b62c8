// Benchmark of the parent activity report: a demo class of 499 students with
// large logs, collected for each period choice and, in the same run, the
// same logs read by `cat`; a report of 20000 lines built; and the viewer
// paged 1000 times down and up on a spilled report of 100000 lines and on
// one of 1000 lines (run through tovreprt in scripted mode; the cost of the
// keys is the run with them less the run without them).
//
// Usage: parent_report_bench [--students N] [--runs R] [--trials T]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_class.h"
#include "bench/options.h"
#include "bench/timing.h"
#include "formats/log_builder.h"
#include "formats/roster.h"
#include "formats/user_id.h"
#include "logreview/class_selection.h"
#include "logreview/report_build.h"
#include "tools/demo_class.h"

namespace fs = std::filesystem;
using bench::now_seconds;
using bench::time_command;

namespace {

template <class F>
double best_of(int trials, F&& work) {
    double best = 1e9;
    for (int t = 0; t < trials; ++t) {
        const double start = now_seconds();
        work();
        best = std::min(best, now_seconds() - start);
    }
    return best;
}

// A log whose report has three lines per run: title with comment, date line,
// separator.
std::vector<std::uint8_t> report_log(int runs) { return formats::numbered_runs_log(runs, "Math Blaster"); }

void write_bytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const char* const period_names[] = {"", "today", "on and before", "on and after", "between", "all"};

}  // namespace

int main(int argc, char** argv) {
    const int trials = bench::int_option(argc, argv, "--trials", 3);
    bench::bench_class made;
    if (!bench::make_bench_class("parent-report-bench", argc, argv, &made)) return 1;
    const int students = made.students;
    const int runs = made.runs;
    const fs::path& root = made.root;
    const fs::path& class_dir = made.class_dir;
    std::uintmax_t log_bytes = 0;
    for (const auto& e : fs::directory_iterator(class_dir))
        if (e.path().string().back() == '@') log_bytes += e.file_size();

    logreview::startup_info info{};
    std::strcpy(info.today_date, "19880520");
    info.teacher_id = demo::demo_teacher_id;
    std::strcpy(info.teacher_name, "Bench Teacher");
    info.class_id = demo::demo_class_id;
    // As the class menu starts the program: in the class directory, on T:.
    std::strcpy(info.data_directory, "T:");
    fs::current_path(class_dir);

    std::printf("parent report: %d students, %d runs each, %.1f MB of logs\n", students, runs,
                static_cast<double>(log_bytes) / 1e6);
    const double cat = best_of(trials, [&] { time_command("cat '" + class_dir.string() + "'/*@ >/dev/null"); });
    std::printf("  cat of every log:               %7.3f s\n", cat);
    // Periods that end before the runs, hold their last day, or hold them all.
    // Periods whose runs are found at the start of each log, at its end, in
    // none of it (the whole log is read), and all activity (nothing is read).
    struct period_case {
        int choice;
        const char* from;
        const char* to;
        const char* what;
    } periods[] = {{2, "19880520", "19880520", "first run"},  {1, "19880520", "19880520", "last runs"},
                   {2, "19870101", "19870101", "no run"},     {3, "19880601", "19880601", "no run"},
                   {4, "19880101", "19880301", "no run"},     {5, "19880520", "19880520", "no read"}};
    for (const period_case& p : periods) {
        logreview::report_period period;
        period.period_choice = p.choice;
        period.period_text = period_names[p.choice];
        std::strcpy(period.from_date, p.from);
        std::strcpy(period.to_date, p.to);
        std::size_t with = 0;
        const double t = best_of(trials, [&] {
            logreview::class_lists lists;
            if (logreview::collect_class(info, period, lists) != 0) std::fprintf(stderr, "collection failed\n");
            with = lists.with_logs.size();
        });
        std::printf("  collect, %-13s (%-9s) %3zu with logs: %7.3f s, against cat %5.2f\n", period_names[p.choice],
                    p.what, with, t, t / cat);
    }

    // A report of 20000 lines.
    const fs::path report_dir = root / "report";
    fs::create_directories(report_dir);
    write_bytes(report_dir / "BIG_____.__@", report_log(20000 / 3 + 1));
    std::size_t lines = 0;
    const double build = best_of(trials, [&] {
        logreview::log_reader reader;
        reader.path = (report_dir / "BIG_____.__@").string();
        logreview::parent_report report;
        logreview::build_report(reader, [](const logreview::run_dates&) { return true; }, report);
        std::ifstream in(report.file_path, std::ios::binary);
        lines = static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
        logreview::discard_report_file(report);
    });
    std::printf("  build a report of %zu lines:   %7.3f s\n", lines, build);

    // The viewer: two students, one with a report of 100000 lines, one of 1000.
    const fs::path view = root / "view";
    fs::create_directories(view / "CLASSES" / "SMITH" / "SCI");
    std::ofstream(view / "CLASSES" / "SMITH" / "SCI" / "SCI.ITM", std::ios::binary) << "\x01\x02View bench^";
    std::vector<std::uint8_t> roster;
    formats::encode_roster_record({"Big, Report", "BIG", "\\M\\BIG"}, &roster);
    formats::encode_roster_record({"Small, Report", "SMALL", "\\M\\SMALL"}, &roster);
    write_bytes(view / "CLASSES" / "SMITH" / "SCI" / "SCI.USE", roster);
    write_bytes(view / formats::user_file_name("BIG", '@'), report_log(100000 / 3));
    write_bytes(view / formats::user_file_name("SMALL", '@'), report_log(1000 / 3));
    // Pages down and back up in rounds of 70, which the report of 1000 lines
    // holds, or (straight) 1000 pages down, then up.
    const auto viewer_run = [&](int position, int keys, bool straight) {
        std::string script = "Enter Down Down Down Down F10";
        for (int i = 0; i < position; ++i) script += " Down";
        script += " Ins F10";
        const int round = straight ? keys : 70;
        for (int done = 0; done < keys; done += round) {
            const int n = std::min(round, keys - done);
            for (int i = 0; i < n; ++i) script += " PgDn";
            for (int i = 0; i < n; ++i) script += " PgUp";
        }
        script += " Esc Esc Esc Esc";
        const std::string command = "cd '" + view.string() + "' && env TOV_DRIVE_T='" + view.string() +
                                    "' C=SCI D=SMITH ID=root TOV_TODAY=19880520 TOV_KEYS='" + script +
                                    "' '" TOV_BIN_DIR "/tovreprt' >/dev/null 2>&1";
        return best_of(trials, [&] { time_command(command); });
    };
    const auto per_key = [&](int position, bool straight) {
        return (viewer_run(position, 1000, straight) - viewer_run(position, 0, straight)) / 2000;
    };
    const double big = per_key(0, false), small = per_key(1, false), deep = per_key(0, true);
    std::printf("  viewer, 2000 keys in rounds of 70 PgDn and 70 PgUp: 100000 lines %6.1f us per key, 1000 lines %6.1f us per key\n",
                big * 1e6, small * 1e6);
    std::printf("  per key, 100000 lines against 1000 lines: %.2f\n", big / small);
    std::printf("  viewer, 1000 PgDn then 1000 PgUp through 14000 lines of 100000: %6.1f us per key\n", deep * 1e6);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
    return 0;
}
