// Printing for real: reports printed with TOV_LPT1 unset go through the print
// system to a PDF queue of the test's own, and the PDF shows the pages the
// page layout gives, none blank, wide reports in condensed print. Skipped
// where the print system is not installed or no scheduler can be started.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "formats/roster.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Runs a shell command; its exit code, and its output in *out.
int shell(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (p == nullptr) return -1;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
    int status = pclose(p);
    if (out != nullptr) *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool scheduler_running() { return shell("lpstat -r | grep -q 'is running'") == 0; }

// One page of the PDF: the rows of text on it and how far right they reach.
struct pdf_page {
    int rows = 0;
    double right = 0;
    double width = 0;
};

std::vector<pdf_page> pdf_pages(const std::string& pdf) {
    std::string xml;
    shell("pdftotext -bbox '" + pdf + "' -", &xml);
    auto number = [&](std::size_t at, const char* name) {
        std::size_t p = xml.find(std::string(name) + "=\"", at);
        return p == std::string::npos ? 0.0 : std::stod(xml.substr(p + std::strlen(name) + 2));
    };
    std::vector<pdf_page> pages;
    std::vector<std::vector<double>> tops;  // of the words, page by page
    for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
        if (xml.compare(at, 6, "<page ") == 0) {
            pages.push_back({});
            pages.back().width = number(at, "width");
            tops.emplace_back();
        } else if (xml.compare(at, 6, "<word ") == 0 && !pages.empty()) {
            tops.back().push_back(number(at, "yMin"));
            pages.back().right = std::max(pages.back().right, number(at, "xMax"));
        }
    }
    // Words of one row have nearly the same top; rows lie a line apart.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::sort(tops[i].begin(), tops[i].end());
        for (std::size_t k = 0; k < tops[i].size(); ++k) {
            if (k == 0 || tops[i][k] - tops[i][k - 1] > 3) ++pages[i].rows;
        }
    }
    return pages;
}

class PrintingForReal : public ::testing::Test {
protected:
    std::string queue;
    fs::path out_dir;
    std::string config;

    void SetUp() override {
        if (shell("command -v lp && command -v lpadmin && command -v pdftotext && "
                  "test -x /usr/lib/cups/backend/cups-pdf") != 0) {
            GTEST_SKIP() << "the print system with its PDF printer is not installed";
        }
        if (!scheduler_running() && geteuid() == 0) {
            shell("cupsd");
            for (int i = 0; i < 50 && !scheduler_running(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        if (!scheduler_running()) {
            GTEST_SKIP() << "no print scheduler is running and none could be started";
        }
        queue = "tovtest_" + std::to_string(getpid());
        out_dir = fs::temp_directory_path() / ("tov-pdf-" + queue);
        fs::create_directories(out_dir);
        fs::permissions(out_dir, fs::perms::all);
        // cups-pdf takes the settings of a queue from a file named after it.
        config = "/etc/cups/cups-pdf-" + queue + ".conf";
        std::ofstream(config) << "Out " << out_dir.string() << "\nLabel 0\n";
        if (!std::ifstream(config).good() ||
            shell("lpadmin -p " + queue + " -E -v cups-pdf:/" + queue +
                  " -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd") != 0) {
            GTEST_SKIP() << "no PDF queue could be added";
        }
    }

    void TearDown() override {
        if (!queue.empty()) {
            shell("cancel -a " + queue + "; lpadmin -x " + queue);
            fs::remove(config);
            fs::remove_all(out_dir);
        }
    }

    // Runs the program with the print system as LPT1 (the frame after the
    // print at `after_print`) and gives the PDF's pages.
    std::vector<pdf_page> print(tovtest::run_options o, std::size_t after_print) {
        o.cwd = out_dir.string();
        o.env["PRINTER"] = queue;
        tovtest::run_result r = tovtest::run_program(o);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        // After the print comes the choice again, not the box.
        EXPECT_EQ(tovtest::screen(r.frames.at(after_print)).find("not ready"), std::string::npos)
            << tovtest::screen(r.frames.at(after_print));
        for (int i = 0; i < 600; ++i) {
            std::string pending;
            shell("lpstat -o " + queue, &pending);
            for (const auto& e : fs::directory_iterator(out_dir)) {
                if (e.path().extension() == ".pdf" && pending.empty()) {
                    std::vector<pdf_page> pages = pdf_pages(e.path().string());
                    fs::remove(e.path());
                    return pages;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "no PDF came out of the queue";
        return {};
    }

    // A report of tovreport_output, printed at once.
    std::vector<pdf_page> print_report(const std::vector<std::string>& args) {
        tovtest::run_options o;
        o.program = std::string(TOV_BIN_DIR) + "/tovreport_output";
        o.args = args;
        o.keys = "F10 Esc";
        return print(o, 1);
    }
};

TEST_F(PrintingForReal, RosterPagesComeOutAsTheLayoutGivesThem) {
    // A class of 100 students: 47 a page under the 9 header lines.
    fs::path class_dir = out_dir / "CLASSES" / "SMITH" / "SCI";
    fs::create_directories(class_dir);
    std::ofstream(class_dir / "SCI.ITM", std::ios::binary) << "\x01\x02Grade 5 Science^";
    std::vector<std::uint8_t> roster;
    for (int i = 0; i < 100; ++i) {
        formats::encode_roster_record({"Pupil, No " + std::to_string(i), "P" + std::to_string(i), ""},
                                      &roster);
    }
    std::ofstream(class_dir / "SCI.USE", std::ios::binary)
        .write(reinterpret_cast<const char*>(roster.data()), static_cast<std::streamsize>(roster.size()));
    tovtest::run_options o;
    o.program = std::string(TOV_BIN_DIR) + "/tovreprt";
    o.env = {{"C", "SCI"}, {"D", "SMITH"}, {"ID", "root"}, {"TOV_DRIVE_T", out_dir.string()},
             {"TOV_TODAY", "20261222"}};
    o.keys = "Down Down F10 F3 F10 Esc Esc Esc";
    std::vector<pdf_page> pages = print(o, 5);
    ASSERT_EQ(pages.size(), 3u);
    // Header lines 3, 5, 6 and 9 are blank and leave no text on the page.
    const int rows[] = {5 + 47, 5 + 47, 5 + 6};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].rows, rows[i]) << "page " << i + 1;
    }
}

TEST_F(PrintingForReal, WideReportIsPrintedCondensed) {
    // 61-line pages of 130 characters: each line stays one row of its page.
    std::vector<pdf_page> pages = print_report({"header=8", "body=100", "page=60", "first=64", "width=130", "wide"});
    ASSERT_EQ(pages.size(), 2u);
    const int rows[] = {8 + 53, 8 + 47};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].rows, rows[i]) << "page " << i + 1;
        EXPECT_LT(pages[i].right, pages[i].width) << "page " << i + 1;
    }
}

}  // namespace
