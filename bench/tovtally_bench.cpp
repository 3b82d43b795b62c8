// Benchmark of tovtally on three demo classes of 499 students with 200 runs
// each over 8 interleaved programs: the plain class (1 to 4 activities a run
// over 3 units x 4 lessons x 3 activities), the dense one (2 to 6 a run over
// 6 x 8 x 12) and the named one (the plain class without item scores: each
// activity carries its unit, lesson and activity names, half of them a
// comment, and every run the program's title). For each, trial by trial on
// the same file system: `cat` of the logs to /dev/null, the program on fresh
// copies of them, then in this process the durable floor (bench/durable_floor.h)
// on fresh copies again, writing the bytes of the summaries the program
// wrote. Printed: the median of the trials' ratios to the floor and to
// `cat`, the growth from half the class to the whole, the program's peak
// memory against its bound (the summaries written plus the largest log plus
// 16 MB) and page faults, and the split of the run's time (reading,
// folding, writing, deleting) from the same run code driven in this process.
// Then the first run of a new class of one program, where every student is
// new to the summary within one round trip, at half and whole class; and
// the in-memory store against the reference store on a smaller class.
//
// Usage: tovtally_bench [--students N] [--runs R] [--trials T] [--dir D]
// (D: where the files go, on a disk file system; the temporary directory
// when not given).
#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/durable_floor.h"
#include "bench/options.h"
#include "bench/timing.h"
#include "formats/user_id.h"
#include "summarizer/fast_store.h"
#include "summarizer/literal_store.h"
#include "summarizer/summarizer_run.h"
#include "tools/demo_class.h"

namespace fs = std::filesystem;
using bench::now_seconds;
using bench::time_command;

namespace {

enum class shape { plain, dense, named };

const char* shape_name(shape s) { return s == shape::plain ? "plain" : s == shape::dense ? "dense" : "named"; }

struct class_logs {
    fs::path pristine;  // the logs, kept for every trial
    std::uintmax_t bytes = 0, largest = 0;
};

class_logs make_logs(const fs::path& root, int students, int runs, shape kind, int programs = 8) {
    class_logs logs;
    logs.pristine = root / ("pristine-" + std::to_string(students) + "-" + shape_name(kind) + "-" +
                            std::to_string(programs));
    fs::create_directories(logs.pristine);
    demo::demo_options o;
    o.students = students;
    o.runs = runs;
    o.programs = programs;
    o.interleave = true;
    o.dense = kind == shape::dense;
    o.item_scores = kind != shape::named;
    o.seed = 5;
    const std::vector<demo::demo_student> roster = demo::demo_roster(o);
    for (int i = 0; i < students; ++i) {
        const std::vector<std::uint8_t> b = demo::student_log_bytes(o, i);
        std::ofstream out(logs.pristine / formats::user_file_name(roster[static_cast<std::size_t>(i)].user_id, '@'),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        logs.bytes += b.size();
        logs.largest = std::max<std::uintmax_t>(logs.largest, b.size());
    }
    return logs;
}

// Fresh copies of the logs; with `summaries`, an empty summary directory too.
void reset(const class_logs& logs, const fs::path& work, bool summaries = true) {
    if (summaries) {
        fs::remove_all(work);
        fs::create_directories(work / "sums");
    } else {
        fs::remove_all(work / "logs");
    }
    fs::copy(logs.pristine, work / "logs");
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct figures {
    double tally = 0, cat = 0, floor = 0;
    long peak = 0, faults = 0, bound = 0;
};

std::vector<bench::floor_file> files_in(const fs::path& dir, bool with_bytes) {
    std::vector<bench::floor_file> files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        bench::floor_file f{e.path().string(), {}};
        if (with_bytes) {
            std::ifstream in(f.path, std::ios::binary);
            f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        files.push_back(std::move(f));
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

// One trial: cat of fresh copies of the logs, the program on them, then the
// floor on fresh copies again, with the summaries the program wrote.
figures time_program(bench::program_runner& runner, const class_logs& logs, const fs::path& work) {
    reset(logs, work);
    const std::string dir = (work / "logs").string();
    figures f;
    f.cat = time_command("cat '" + dir + "'/* >/dev/null");
    const bench::program_cost run = runner.run(
        {TOV_BIN_DIR "/tovtally", dir + "/", (work / "sums").string() + "/"}, "TOV_KEYS");
    f.tally = run.seconds;
    f.peak = run.peak_bytes;
    f.faults = run.page_faults;
    const std::vector<bench::floor_file> summaries = files_in(work / "sums", true);
    long written = 0;
    for (const bench::floor_file& s : summaries) written += static_cast<long>(s.bytes.size());
    f.bound = written + static_cast<long>(logs.largest) + (16l << 20);
    reset(logs, work, false);
    std::vector<std::string> log_paths;
    for (const bench::floor_file& l : files_in(work / "logs", false)) log_paths.push_back(l.path);
    f.floor = bench::time_floor(dir, log_paths, logs.largest, (work / "sums").string(), summaries);
    return f;
}

// The run code in this process, on fresh copies of the logs: with the
// summaries in their own directory (the logs are deleted, as by the
// program), or beside the logs (they stay).
template <class Store>
double time_store(const class_logs& logs, const fs::path& work, bool own_directory,
                  summarizer::run_times* times = nullptr) {
    reset(logs, work);
    const std::string logs_dir = (work / "logs").string() + "/";
    const std::string sums_dir = own_directory ? (work / "sums").string() + "/" : logs_dir;
    const double start = now_seconds();
    Store store(sums_dir);
    summarizer::summarize_logs(logs_dir, sums_dir, store, summarizer::longest_wait_ticks, times);
    return now_seconds() - start;
}

// What a fault on a fresh page costs here: 16 MB of fresh pages touched.
double seconds_per_fault() {
    constexpr std::size_t size = 16 << 20, page = 4096;
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return 0;
    madvise(block, size, MADV_NOHUGEPAGE);
    const double start = now_seconds();
    for (std::size_t at = 0; at < size; at += page) static_cast<volatile char*>(block)[at] = 1;
    const double seconds = now_seconds() - start;
    munmap(block, size);
    return seconds / (size / page);
}

std::vector<double> ratios(const std::vector<figures>& trials, double figures::*over) {
    std::vector<double> r;
    for (const figures& f : trials) r.push_back(f.tally / (f.*over));
    return r;
}

std::vector<double> column(const std::vector<figures>& trials, double figures::*field) {
    std::vector<double> r;
    for (const figures& f : trials) r.push_back(f.*field);
    return r;
}

void print_ratios(const std::vector<double>& r) {
    std::printf(" (trials");
    for (double x : r) std::printf(" %.2f", x);
    std::printf(")");
}

void bench_shape(bench::program_runner& runner, const fs::path& root, int students, int runs, int trials,
                 shape kind) {
    const char* activities = kind == shape::dense ? "2 to 6" : "1 to 4";
    std::printf("%s class: %d students, %d runs each (%s activities a run%s), 8 interleaved programs\n",
                shape_name(kind), students, runs, activities,
                kind == shape::named ? ", names and comments, no item scores" : "");
    const class_logs whole = make_logs(root, students, runs, kind);
    const class_logs half = make_logs(root, students / 2, runs, kind);
    std::vector<figures> runs_of[2];
    for (int t = 0; t < trials; ++t)
        for (int k = 0; k < 2; ++k) runs_of[k].push_back(time_program(runner, k == 0 ? whole : half, root / "work"));
    double median_tally[2], median_cat[2];
    for (int k = 0; k < 2; ++k) {
        const std::vector<figures>& r = runs_of[k];
        median_tally[k] = median(column(r, &figures::tally));
        median_cat[k] = median(column(r, &figures::cat));
        const class_logs& logs = k == 0 ? whole : half;
        std::printf("  %3d students, %5.1f MB of logs: tovtally %.3f s, floor %.3f s, cat %.3f s (medians of %d)\n",
                    k == 0 ? students : students / 2, static_cast<double>(logs.bytes) / 1e6, median_tally[k],
                    median(column(r, &figures::floor)), median_cat[k], trials);
        std::printf("    tovtally / floor %.2f", median(ratios(r, &figures::floor)));
        print_ratios(ratios(r, &figures::floor));
        std::printf(", tovtally / cat %.2f", median(ratios(r, &figures::cat)));
        print_ratios(ratios(r, &figures::cat));
        std::printf("\n");
        long peak = 0, bound = 0;
        std::vector<double> faults;
        for (const figures& f : r) {
            peak = std::max(peak, f.peak);
            bound = std::max(bound, f.bound);
            faults.push_back(static_cast<double>(f.faults));
        }
        std::printf("    peak memory %.1f MB (bound %.1f MB: %s), page faults %.0f (median)\n",
                    static_cast<double>(peak) / 1048576, static_cast<double>(bound) / 1048576,
                    peak <= bound ? "within" : "OVER", median(faults));
    }
    std::printf("  growth from half the class to the whole (%.2fx the logs): tovtally %.2fx, cat %.2fx\n",
                static_cast<double>(whole.bytes) / static_cast<double>(half.bytes), median_tally[0] / median_tally[1],
                median_cat[0] / median_cat[1]);

    // The split of the trial whose total is the median, so that the parts
    // add up to the total they are shares of.
    std::vector<std::pair<double, summarizer::run_times>> splits;
    for (int t = 0; t < trials; ++t) {
        summarizer::run_times times;
        const double total = time_store<summarizer::fast_store>(whole, root / "work", true, &times);
        splits.push_back({total, times});
    }
    std::sort(splits.begin(), splits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const double all = splits[splits.size() / 2].first;
    const summarizer::run_times times = splits[splits.size() / 2].second;
    const auto part = [&](const char* name, double seconds) {
        std::printf(" %s %.3f s (%.0f%%),", name, seconds, 100 * seconds / all);
    };
    std::printf("  split of the run (same code in this process, whole class, median trial): %.3f s =", all);
    part("reading", times.reading);
    part("folding", times.folding);
    part("writing", times.writing);
    part("deleting", times.deleting);
    std::printf(" rest %.3f s\n", all - times.reading - times.folding - times.writing - times.deleting);
    std::vector<double> faults;
    for (const figures& f : runs_of[0]) faults.push_back(static_cast<double>(f.faults));
    const double fault_cost = seconds_per_fault();
    std::printf("  page faults of the program (whole class, median): %.0f, about %.3f s at %.2f us a fresh page "
                "(%.0f%% of its median run)\n",
                median(faults), median(faults) * fault_cost, fault_cost * 1e6,
                100 * median(faults) * fault_cost / median_tally[0]);
}

// The first run of a new class of one program: one round trip in which
// every student is new to the summary. Folding and writing (the store's
// work) at half the class and the whole.
void bench_new_class(const fs::path& root, int students, int runs, int trials) {
    double store_work[2];
    for (int k = 0; k < 2; ++k) {
        const class_logs logs = make_logs(root, k == 0 ? students : students / 2, runs, shape::plain, 1);
        std::vector<double> work;
        for (int t = 0; t < trials; ++t) {
            summarizer::run_times times;
            time_store<summarizer::fast_store>(logs, root / "work", true, &times);
            work.push_back(times.folding + times.writing);
        }
        store_work[k] = median(work);
    }
    std::printf("new class, one program, first run (every student new in one round trip): folding and writing "
                "%.3f s at %d students, %.3f s at %d, growth %.2fx for 2x the students\n",
                store_work[1], students / 2, store_work[0], students, store_work[0] / store_work[1]);
}

}  // namespace

int main(int argc, char** argv) {
    bench::program_runner runner;
    const int students = bench::int_option(argc, argv, "--students", 499);
    const int runs = bench::int_option(argc, argv, "--runs", 200);
    const int trials = std::max(1, bench::int_option(argc, argv, "--trials", 5));
    std::string dir = fs::temp_directory_path().string();
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--dir") dir = argv[i + 1];
    std::random_device rd;
    const fs::path root = fs::path(dir) / ("tovtally-bench-" + std::to_string(rd()));
    fs::create_directories(root);
    std::printf("files on %s (%s file system)%s\n", root.c_str(), bench::file_system_of(root.string()).c_str(),
                bench::in_memory_file_system(root.string())
                    ? ": a memory file system, where a flush costs nothing; give --dir on a disk"
                    : "");

    for (const shape kind : {shape::plain, shape::dense, shape::named}) bench_shape(runner, root, students, runs, trials, kind);
    bench_new_class(root, students, runs, trials);

    const int small = students < 60 ? students : 60, small_runs = runs < 40 ? runs : 40;
    const class_logs logs = make_logs(root, small, small_runs, shape::plain);
    const double fast = time_store<summarizer::fast_store>(logs, root / "work", false);
    const double literal = time_store<summarizer::literal_store>(logs, root / "work", false);
    std::printf("reference store (rewrite at every change of program), %d students, %d runs each:\n", small,
                small_runs);
    std::printf("  in memory %7.3f s, reference %7.3f s, reference / in memory %6.1f\n", fast, literal,
                literal / fast);
    fs::remove_all(root);
    return 0;
}
