// Benchmark of the export (tovreprt --export, text): a class of 499
// students with 200 runs each, its logs folded into summaries beside them,
// exported by the program; against, in the same run, a durable floor: one
// process that reads the same logs, summaries, roster and class item file
// and writes the same bytes into the same number of files, each flushed,
// then every directory flushed. Prints both times and their ratio (goal:
// at most 2).
//
// Usage: export_bench [--students N] [--runs R] [--trials T]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_class.h"
#include "bench/options.h"
#include "bench/timing.h"
#include "platform/dos_files.h"
#include "tools/demo_class.h"

namespace fs = std::filesystem;
using bench::now_seconds;
using bench::time_command;

namespace {

struct output_file {
    fs::path relative;
    std::string bytes;
};

std::vector<output_file> files_under(const fs::path& dir) {
    std::vector<output_file> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        files.push_back({fs::relative(e.path(), dir), std::string((std::istreambuf_iterator<char>(in)), {})});
    }
    return files;
}

// Reads a whole file through the DOS layer; its size.
std::size_t read_whole(const std::string& path) {
    int handle = 0;
    if (platform::dos_open(path, 0, false, &handle) != 0) return 0;
    static std::vector<char> buffer(65536);
    std::size_t total = 0, got = 0;
    while (platform::dos_read(handle, buffer.data(), buffer.size(), &got) == 0 && got > 0) total += got;
    platform::dos_close(handle);
    return total;
}

// The floor: the reads, then each file written whole, flushed and closed,
// then each directory flushed.
void durable_floor(const std::vector<std::string>& inputs, const std::vector<output_file>& outputs,
                   const fs::path& dir) {
    std::size_t read = 0;
    for (const std::string& path : inputs) read += read_whole(path);
    std::set<std::string> directories{dir.string()};
    for (const output_file& f : outputs) {
        const fs::path path = dir / f.relative;
        if (directories.insert(path.parent_path().string()).second) {
            fs::create_directories(path.parent_path());
            for (fs::path d = path.parent_path(); d != dir; d = d.parent_path()) directories.insert(d.string());
        }
        int handle = 0;
        std::size_t written = 0;
        if (platform::dos_create(path.string(), 0, false, &handle) != 0 ||
            platform::dos_write(handle, f.bytes.data(), f.bytes.size(), &written) != 0 ||
            platform::dos_commit(handle) != 0 || platform::dos_close(handle) != 0) {
            std::fprintf(stderr, "floor: cannot write %s\n", path.c_str());
        }
    }
    for (const std::string& d : directories) platform::dos_commit_directory(d);
    if (read == 0) std::fprintf(stderr, "floor: nothing read\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int trials = bench::int_option(argc, argv, "--trials", 3);
    bench::bench_class made;
    if (!bench::make_bench_class("export-bench", argc, argv, &made)) return 1;
    const int students = made.students;
    const int runs = made.runs;
    const fs::path& root = made.root;
    const fs::path& class_dir = made.class_dir;
    const std::string bin = TOV_BIN_DIR;
    const std::string in_class = "cd '" + class_dir.string() + "' && ";
    time_command(bin + "/tovtally '" + class_dir.string() + "/' '" + class_dir.string() + "/' 2>/dev/null");

    std::vector<std::string> inputs;
    std::uintmax_t input_bytes = 0;
    for (const auto& e : fs::directory_iterator(class_dir)) {
        inputs.push_back(e.path().string());
        input_bytes += e.file_size();
    }
    inputs.push_back((class_dir / (std::string(demo::demo_class_id) + ".USE")).string());

    const std::string export_command = in_class + "C=" + demo::demo_class_id + " D=" + demo::demo_teacher_id +
                                       " ID=" + demo::demo_teacher_login + " " + bin + "/tovreprt --export ";
    double export_best = 1e9, floor_best = 1e9;
    // A first export gives the bytes the floor writes; then export and floor
    // take turns, each into a fresh directory, the best of each counted.
    time_command(export_command + "'" + (root / "export").string() + "'");
    const std::vector<output_file> outputs = files_under(root / "export");
    for (int t = 0; t < trials; ++t) {
        const fs::path floor_dir = root / ("floor-" + std::to_string(t));
        fs::create_directories(floor_dir);
        const double start = now_seconds();
        durable_floor(inputs, outputs, floor_dir);
        floor_best = std::min(floor_best, now_seconds() - start);
        const fs::path out = root / ("export-" + std::to_string(t));
        export_best = std::min(export_best, time_command(export_command + "'" + out.string() + "'"));
    }
    std::uintmax_t output_bytes = 0;
    for (const output_file& f : outputs) output_bytes += f.bytes.size();
    std::printf("class: %d students x %d runs, %zu files read (%.1f MB)\n", students, runs, inputs.size(),
                static_cast<double>(input_bytes) / 1e6);
    std::printf("export (text): %zu files (%.1f MB) in %.3f s\n", outputs.size(),
                static_cast<double>(output_bytes) / 1e6, export_best);
    std::printf("durable floor: %.3f s\n", floor_best);
    std::printf("ratio export / floor: %.2f (goal: at most 2)\n", export_best / floor_best);
    fs::remove_all(root);
    return 0;
}
