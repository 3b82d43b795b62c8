// The generated class of the benchmarks that read logs: the demo class with
// 8 programs and no menu files, in a fresh directory of the temporary
// directory, T: mapped to its server.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bench/options.h"
#include "tools/demo_class.h"

namespace bench {

struct bench_class {
    int students = 499;               // --students
    int runs = 200;                   // --runs, per student
    std::filesystem::path root;       // removed by the benchmark at its end
    std::filesystem::path server;     // T:
    std::filesystem::path class_dir;  // the class directory, with its logs
};

// The class of the command line's --students and --runs; false after a
// message on standard error.
inline bool make_bench_class(const std::string& name, int argc, char** argv, bench_class* c) {
    c->students = int_option(argc, argv, "--students", c->students);
    c->runs = int_option(argc, argv, "--runs", c->runs);
    std::random_device rd;
    c->root = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(rd()));
    demo::demo_options o;
    o.students = c->students;
    o.runs = c->runs;
    o.programs = 8;
    o.end_date = 19880520;
    o.menus = false;
    std::string error;
    if (demo::generate_class(o, c->root.string(), &error) != 0) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    c->server = c->root / "server";
    c->class_dir = c->server / "CLASSES" / demo::demo_teacher_id / demo::demo_class_id;
    setenv("TOV_DRIVE_T", c->server.c_str(), 1);
    return true;
}

}  // namespace bench
