// tovman: writes a program's manual page on standard output, made from its
// --help and --version texts (files). Used by the build.
// Usage: tovman PROGRAM SUMMARY HELP_FILE VERSION_FILE
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/man/man_page.h"

namespace {

bool read_whole(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return static_cast<bool>(in) || in.eof();
}

}  // namespace

int main(int argc, char** argv) {
    std::string usage, version;
    if (argc != 5 || !read_whole(argv[3], &usage) || !read_whole(argv[4], &version) || usage.empty()) {
        std::cerr << "usage: tovman PROGRAM SUMMARY HELP_FILE VERSION_FILE\n";
        return 2;
    }
    std::cout << man::man_page(argv[1], argv[2], version, usage);
    return std::cout.good() ? 0 : 1;
}
