// tovdemo: writes the demo class tree into a directory.
#include <cstdio>
#include <string>

#include "tools/demo_class.h"

// Parses the command line into options and a target directory, then passes both to the generator.
// Either step signals failure by a nonzero return, and its message in the shared error string goes
// to standard error. Exit status 2 means the arguments were rejected, 1 that generation failed.
int main(int argc, char** argv) {
    demo::demo_options options;
    std::string dir;
    std::string error;
    if (demo::parse_demo_arguments(argc, argv, options, dir, error) != 0) {
        // The adjacent literals join into one format string whose single %s takes the error text,
        // so a literal percent sign added to the usage must be written %%.
        std::fprintf(stderr,
                     "tovdemo: %s\n"
                     "usage: tovdemo DIR [--students N] [--runs R] [--programs P] [--seed S]\n"
                     "               [--end-date YYYYMMDD] [--today YYYYMMDD] [--wide-lessons]\n"
                     "               [--grouped] [--no-menus]\n"
                     "               [--dense] [--no-item-scores]\n"
                     "               [--shapes] [--shape NAME,...]\n"
                     "shapes: missing-parts own-identifier-missing long-titles untitled-blocks\n"
                     "        past-midnight unknown-tuples long-texts bare-blocks sparse-fields\n"
                     "        big-blocks\n",
                     error.c_str());
        return 2;
    }
    if (demo::generate_class(options, dir, &error) != 0) {
        std::fprintf(stderr, "tovdemo: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
