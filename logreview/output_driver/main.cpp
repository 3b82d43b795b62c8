// tovreport_output: hands one generated report to output_report, for the
// scripted tests of printing and saving. Arguments, each optional:
//
//   header=N body=N page=N     header lines, body lines, lines_per_page
//   first=N                    length of the first header line
//   source=memory|file|file-unended   the body in memory or in a body file
//   calls=N                    N calls with remember_choice set
//   wide                       a first header line that begins condensed print (SI)
//   width=N                    body lines filled with "x" to N characters
//
// Body line k reads "line k" (then the fill); header line k (from 2)
// "header k". After the
// calls it writes the remembered choice to standard output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "logreview/report_output.h"
#include "logreview/report_program.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace {

int number_argument(int argc, char** argv, const char* name, int otherwise) {
    std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') {
            return std::atoi(argv[i] + n + 1);
        }
    }
    return otherwise;
}

std::string text_argument(int argc, char** argv, const char* name, const char* otherwise) {
    std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') {
            return argv[i] + n + 1;
        }
        if (std::strcmp(argv[i], name) == 0) {
            return name;
        }
    }
    return otherwise;
}

int run(int argc, char** argv) {
    int header_count = number_argument(argc, argv, "header", 9);
    int body_count = number_argument(argc, argv, "body", 10);
    int first_length = number_argument(argc, argv, "first", 47);
    std::string source = text_argument(argc, argv, "source", "memory");
    bool wide = text_argument(argc, argv, "wide", "") == "wide";

    std::vector<std::string> header;
    for (int i = 1; i <= header_count; ++i) {
        header.push_back(i == 1 ? std::string(wide ? "\x0F" : "") +
                                      std::string(static_cast<std::size_t>(first_length), 'T')
                                : "header " + std::to_string(i));
    }
    std::vector<std::string> body;
    const int width = number_argument(argc, argv, "width", 0);
    for (int i = 1; i <= body_count; ++i) {
        std::string line = "line " + std::to_string(i);
        if (static_cast<int>(line.size()) < width) {
            line.resize(static_cast<std::size_t>(width), 'x');
        }
        body.push_back(line);
    }

    logreview::report_text report;
    report.header_lines = header;
    report.lines_per_page = number_argument(argc, argv, "page", 55);
    if (source != "memory") {
        std::string bytes;
        for (std::size_t i = 0; i < body.size(); ++i) {
            bytes += body[i];
            if (source != "file-unended" || i + 1 < body.size()) {
                bytes += "\r\n";
            }
        }
        int handle = 0;
        std::size_t written = 0;
        if (platform::dos_create("BODY.TMP", 0, false, &handle) != 0 ||
            platform::dos_write(handle, bytes.data(), bytes.size(), &written) != 0) {
            return 9;
        }
        report.body_file = handle;
    } else {
        report.body_lines = body;
    }
    int calls = number_argument(argc, argv, "calls", 0);
    char remembered = 0;
    if (calls > 0) {
        report.remember_choice = true;
        report.remembered_choice = &remembered;
    }
    for (int i = 0; i < (calls > 0 ? calls : 1); ++i) {
        logreview::output_report(report);
    }
    std::printf("remembered=%c\n", remembered != 0 ? remembered : '0');
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    toolkit::program_start(logreview::identity, true);
    toolkit::exit_program(run(argc, argv));
}
