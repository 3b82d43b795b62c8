// Benchmark of tovmenup at school scale: the demo server tree with its
// student menu directory filled up to 1000 and to 4000 menus, upgraded by
// the program and, in the same run, copied by `cp -r`; then how each time
// grows from 1000 to 4000 menus (linear: 4 times the menus, about 4 times
// the time).
//
// Usage: tovmenup_bench [--small N] [--large N] [--trials T]
//        tovmenup_bench --tree N   (writes the tree of N menus, prints where,
//                                   and leaves it for tracing by hand)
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
#include "platform/cp437.h"
#include "tools/demo_class.h"

namespace fs = std::filesystem;
using bench::time_command;

namespace {

const std::string crlf = "\r\n";

std::string title_template(std::size_t width) {
    return "TITLE:" + std::string(1, static_cast<char>(platform::box_double_top_left)) +
           std::string(width, static_cast<char>(platform::box_double_horizontal)) +
           static_cast<char>(platform::box_double_top_right) + crlf + "TITLE:" +
           static_cast<char>(platform::box_double_vertical) + std::string(width, ' ') +
           static_cast<char>(platform::box_double_vertical) + crlf;
}

std::string empty_places(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(1, static_cast<char>(0xB1 + i)) + "~" + crlf;
    return text;
}

// A user menu template: the title box and eight empty item places.
std::string user_template() { return title_template(38) + empty_places(8); }

// A class menu template with room for every program of the class, so that
// every menu is upgraded.
std::string class_template() { return "SET T=x" + crlf + "SET C=x" + crlf + title_template(40) + empty_places(10); }

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The demo tree, its menu templates, and the student menus of the demo class
// copied under further student ids until there are `menus` of them.
fs::path make_tree(const fs::path& root, int menus) {
    const fs::path tree = root / ("tree-" + std::to_string(menus));
    demo::demo_options o;
    o.students = menus < 499 ? menus : 499;
    o.runs = 1;
    if (demo::generate_class(o, tree.string()) != 0) {
        std::fprintf(stderr, "the demo tree could not be written\n");
        std::exit(1);
    }
    const fs::path server = tree / "server";
    const fs::path admin = server / "ADMIN";
    for (const char* name : {"STUDENTP.MNU", "STUDENTS.MNU", "ADMINS.MNU", "GENERICS.MNU",
                             "TEACHERS.MNU"}) {
        write_file(admin / name, user_template());
    }
    write_file(admin / "CLASS_S.MNU", class_template());
    write_file(admin / "CLASS_T.MNU", class_template());
    write_file(admin / "APP_T.MNU", title_template(14));
    const fs::path directory = server / "STUDENTS" / "MENUS";
    std::vector<std::string> demo_menus;
    for (const auto& entry : fs::directory_iterator(directory)) demo_menus.push_back(read_file(entry.path()));
    for (int i = static_cast<int>(demo_menus.size()); i < menus; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "PUPIL%05d", i);
        write_file(directory / formats::user_file_name(id, '#'),
                   demo_menus[static_cast<std::size_t>(i) % demo_menus.size()]);
    }
    return tree;
}

struct figures {
    double program = 1e9, copy = 1e9;
};

figures time_upgrade(const fs::path& tree, const fs::path& work, int trials) {
    figures best;
    for (int t = 0; t < trials; ++t) {
        fs::remove_all(work);
        best.copy = std::min(best.copy, time_command("cp -r '" + tree.string() + "' '" + work.string() + "'"));
        const std::string server = (work / "server").string();
        best.program = std::min(best.program,
                                time_command("cd '" + server + "' && env -u TOV_KEYS TOV_DRIVE_SYS='" + server +
                                             "' setsid -w '" TOV_BIN_DIR "/tovmenup' </dev/null >/dev/null 2>&1"));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int sizes[2] = {bench::int_option(argc, argv, "--small", 1000),
                          bench::int_option(argc, argv, "--large", 4000)};
    const int trials = bench::int_option(argc, argv, "--trials", 3);
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("tovmenup-bench-" + std::to_string(rd()));
    fs::create_directories(root);
    if (const int menus = bench::int_option(argc, argv, "--tree", 0); menus > 0) {
        std::printf("%s\n", (make_tree(root, menus) / "server").c_str());
        return 0;
    }

    std::printf("tovmenup: the demo server tree with N student menus (best of %d)\n", trials);
    figures f[2];
    for (int k = 0; k < 2; ++k) {
        const fs::path tree = make_tree(root, sizes[k]);
        f[k] = time_upgrade(tree, root / "work", trials);
        std::printf("  %5d menus: tovmenup %7.3f s, cp -r %7.3f s, ratio %5.1f\n", sizes[k], f[k].program,
                    f[k].copy, f[k].program / f[k].copy);
    }
    std::printf("  growth from %d to %d menus (x%.1f): tovmenup x%.2f, cp -r x%.2f\n", sizes[0], sizes[1],
                static_cast<double>(sizes[1]) / sizes[0], f[1].program / f[0].program, f[1].copy / f[0].copy);
    fs::remove_all(root);
    return 0;
}
