// Benchmark of tovtally on two demo classes of 499 students with 200 runs
// each over 8 interleaved programs: the plain class (1 to 4 activities a run
// over 3 units x 4 lessons x 3 activities) and the dense one (2 to 6 a run
// over 6 x 8 x 12). For each, in the same run and on the same file system:
// the program's median time against `cat` of the same logs to /dev/null,
// for the whole class and for half of it (the growth from half to whole);
// and the split of the run's time (reading, folding, writing, deleting), from
// the same run code driven in this process on the whole class. Then the
// in-memory store against the reference store (which rewrites a summary at
// every change of program) on a smaller class.
//
// Usage: tovtally_bench [--students N] [--runs R] [--trials T]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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

struct class_logs {
    fs::path pristine;  // the logs, kept for every trial
    std::uintmax_t bytes = 0;
};

class_logs make_logs(const fs::path& root, int students, int runs, bool dense) {
    class_logs logs;
    logs.pristine = root / ("pristine-" + std::to_string(students) + (dense ? "-dense" : ""));
    fs::create_directories(logs.pristine);
    demo::demo_options o;
    o.students = students;
    o.runs = runs;
    o.programs = 8;
    o.interleave = true;
    o.dense = dense;
    o.seed = 5;
    const std::vector<demo::demo_student> roster = demo::demo_roster(o);
    for (int i = 0; i < students; ++i) {
        const std::vector<std::uint8_t> b = demo::student_log_bytes(o, i);
        std::ofstream out(logs.pristine / formats::user_file_name(roster[static_cast<std::size_t>(i)].user_id, '@'),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        logs.bytes += b.size();
    }
    return logs;
}

// Fresh copies of the logs and an empty summary directory.
void reset(const class_logs& logs, const fs::path& work) {
    fs::remove_all(work);
    fs::create_directories(work / "sums");
    fs::copy(logs.pristine, work / "logs");
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct figures {
    double tally = 0, cat = 0;
};

// One trial: cat of fresh copies of the logs, then the program on them.
figures time_program(const class_logs& logs, const fs::path& work) {
    reset(logs, work);
    const std::string dir = (work / "logs").string();
    figures f;
    f.cat = time_command("cat '" + dir + "'/* >/dev/null");
    f.tally = time_command("env -u TOV_KEYS setsid -w '" TOV_BIN_DIR "/tovtally' '" + dir + "/' '" +
                           (work / "sums").string() + "/' </dev/null >/dev/null");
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

void bench_shape(const fs::path& root, int students, int runs, int trials, bool dense) {
    std::printf("%s class: %d students, %d runs each (%s activities a run), 8 interleaved programs\n",
                dense ? "dense" : "plain", students, runs, dense ? "2 to 6" : "1 to 4");
    const class_logs whole = make_logs(root, students, runs, dense);
    const class_logs half = make_logs(root, students / 2, runs, dense);
    std::vector<double> tally[2], cat[2];
    for (int t = 0; t < trials; ++t) {
        for (int k = 0; k < 2; ++k) {
            const figures f = time_program(k == 0 ? whole : half, root / "work");
            tally[k].push_back(f.tally);
            cat[k].push_back(f.cat);
        }
    }
    double median_tally[2], median_cat[2];
    for (int k = 0; k < 2; ++k) {
        median_tally[k] = median(tally[k]);
        median_cat[k] = median(cat[k]);
        std::vector<double> ratios;
        for (int t = 0; t < trials; ++t) ratios.push_back(tally[k][t] / cat[k][t]);
        const class_logs& logs = k == 0 ? whole : half;
        std::printf("  %3d students, %6.1f MB of logs: tovtally %7.3f s, cat %7.3f s (medians of %d), "
                    "ratio %5.2f (median of the trials' ratios %5.2f)\n",
                    k == 0 ? students : students / 2, static_cast<double>(logs.bytes) / 1e6, median_tally[k],
                    median_cat[k], trials, median_tally[k] / median_cat[k], median(ratios));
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
}

}  // namespace

int main(int argc, char** argv) {
    const int students = bench::int_option(argc, argv, "--students", 499);
    const int runs = bench::int_option(argc, argv, "--runs", 200);
    const int trials = std::max(1, bench::int_option(argc, argv, "--trials", 5));
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("tovtally-bench-" + std::to_string(rd()));
    fs::create_directories(root);

    for (const bool dense : {false, true}) bench_shape(root, students, runs, trials, dense);

    const int small = students < 60 ? students : 60, small_runs = runs < 40 ? runs : 40;
    const class_logs logs = make_logs(root, small, small_runs, false);
    const double fast = time_store<summarizer::fast_store>(logs, root / "work", false);
    const double literal = time_store<summarizer::literal_store>(logs, root / "work", false);
    std::printf("reference store (rewrite at every change of program), %d students, %d runs each:\n", small,
                small_runs);
    std::printf("  in memory %7.3f s, reference %7.3f s, reference / in memory %6.1f\n", fast, literal,
                literal / fast);
    fs::remove_all(root);
    return 0;
}
