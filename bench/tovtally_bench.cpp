// Benchmark of tovtally: a demo class of 499 students with 200 runs each
// over 8 interleaved programs, folded by the program and, in the same run,
// the same logs copied by `cat` to /dev/null; then half the class, to show
// how the cost grows; then the in-memory store against the reference store
// (which rewrites a summary at every change of program) on a smaller class.
//
// Usage: tovtally_bench [--students N] [--runs R] [--trials T]
#include <chrono>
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

class_logs make_logs(const fs::path& root, int students, int runs, int programs) {
    class_logs logs;
    logs.pristine = root / ("pristine-" + std::to_string(students));
    fs::create_directories(logs.pristine);
    demo::demo_options o;
    o.students = students;
    o.runs = runs;
    o.programs = programs;
    o.interleave = true;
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

struct figures {
    double tally = 0, cat = 0;
};

figures time_program(const class_logs& logs, const fs::path& work, int trials) {
    figures best{1e9, 1e9};
    for (int t = 0; t < trials; ++t) {
        reset(logs, work);
        const std::string dir = (work / "logs").string();
        best.cat = std::min(best.cat, time_command("cat '" + dir + "'/* >/dev/null"));
        best.tally = std::min(best.tally, time_command("env -u TOV_KEYS setsid -w '" TOV_BIN_DIR "/tovtally' '" + dir +
                                                       "/' '" + (work / "sums").string() + "/' </dev/null >/dev/null"));
    }
    return best;
}

template <class Store>
double time_store(const class_logs& logs, const fs::path& work) {
    reset(logs, work);
    const std::string dir = (work / "logs").string() + "/";
    const double start = now_seconds();
    Store store(dir);
    summarizer::summarize_logs(dir, dir, store);
    return now_seconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
    const int students = bench::int_option(argc, argv, "--students", 499);
    const int runs = bench::int_option(argc, argv, "--runs", 200);
    const int trials = bench::int_option(argc, argv, "--trials", 3);
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("tovtally-bench-" + std::to_string(rd()));
    fs::create_directories(root);

    std::printf("tovtally: %d students, %d runs each, 8 interleaved programs\n", students, runs);
    double per_student[2] = {0, 0};
    const int classes[2] = {students, students / 2};
    for (int k = 0; k < 2; ++k) {
        const class_logs logs = make_logs(root, classes[k], runs, 8);
        const figures f = time_program(logs, root / "work", trials);
        per_student[k] = f.tally / classes[k];
        std::printf("  %3d students, %7.1f MB of logs: tovtally %7.3f s, cat %7.3f s, ratio %5.1f\n", classes[k],
                    static_cast<double>(logs.bytes) / 1e6, f.tally, f.cat, f.tally / f.cat);
    }
    std::printf("  growth: time per student, half class to whole class: %.2f\n", per_student[0] / per_student[1]);

    const int small = students < 60 ? students : 60, small_runs = runs < 40 ? runs : 40;
    const class_logs logs = make_logs(root, small, small_runs, 8);
    const double fast = time_store<summarizer::fast_store>(logs, root / "work");
    const double literal = time_store<summarizer::literal_store>(logs, root / "work");
    std::printf("reference store (rewrite at every change of program), %d students, %d runs each:\n", small,
                small_runs);
    std::printf("  in memory %7.3f s, reference %7.3f s, reference / in memory %6.1f\n", fast, literal,
                literal / fast);
    fs::remove_all(root);
    return 0;
}
