// Reports saved as PDF, as a teacher meets them: each report saved once as
// ".PDF" and once as ".TXT" in one scripted run, the PDF read back with the
// poppler tools (pdftotext, pdfinfo, pdffonts) and its pages compared with
// the text file's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "formats/log_builder.h"
#include "formats/roster.h"
#include "formats/summary_builder.h"
#include "formats/user_id.h"
#include "logreview/class_tree_test.h"
#include "tests/support/files.h"
#include "tests/support/full_disk.h"
#include "platform/cp437.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;
using namespace formats;

// Names a PDF must carry: a comma, a quote, "&", "<" and letters of the
// code page above 127 (ü, é, ñ).
const char odd_name[] = "M\x81ller & <Co>, \"Z\x82\xA4\"";
const char odd_name_utf8[] = "M\xC3\xBCller & <Co>, \"Z\xC3\xA9\xC3\xB1\"";
constexpr int roster_size = 50;  // two pages of the roster
constexpr int activities = 18;   // one more than an uncondensed grid holds

std::string read_file(const fs::path& path) { return tovtest::read_text(path.string()); }

// Standard output of a shell command (the poppler tools).
std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::vector<std::string> split_lines(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(end, at)) != std::string::npos; at = next + end.size()) {
        lines.push_back(text.substr(at, next - at));
    }
    if (at < text.size()) lines.push_back(text.substr(at));
    return lines;
}

// A page as compared: no-break spaces read as blanks, trailing blanks and
// trailing empty lines dropped.
std::vector<std::string> normalised(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        for (std::size_t at; (at = line.find("\xC2\xA0")) != std::string::npos;) line.replace(at, 2, " ");
        line.erase(line.find_last_not_of(' ') == std::string::npos ? 0 : line.find_last_not_of(' ') + 1);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// The pages of a .TXT save, `sheet` lines each, code page 437 as Unicode;
// the printer's control codes SI and DC2 are not characters of the page.
std::vector<std::vector<std::string>> text_pages(const fs::path& path, std::size_t sheet) {
    std::vector<std::string> lines = split_lines(read_file(path), "\r\n");
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the file's last empty line
    std::vector<std::vector<std::string>> pages;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % sheet == 0) pages.emplace_back();
        std::string unicode;
        for (unsigned char c : lines[i]) {
            if (c != 15 && c != 18) platform::append_utf8(platform::cp437_to_unicode(c), &unicode);
        }
        pages.back().push_back(unicode);
    }
    for (auto& page : pages) page = normalised(page);
    return pages;
}

// pdftotext -layout -fixed 1 of one page: -fixed counts columns in device
// pixels, so the resolution is the report's characters per inch.
std::vector<std::string> pdf_page(const fs::path& pdf, int page, int cpi) {
    const std::string p = std::to_string(page);
    return normalised(split_lines(
        command_output("pdftotext -layout -fixed 1 -r " + std::to_string(cpi) + " -f " + p + " -l " + p +
                       " '" + pdf.string() + "' - | tr -d '\\f'"),
        "\n"));
}

// The PDF page without the sheet's margin: as many columns as its first
// line stands further right than the text page's.
std::vector<std::string> without_margin(std::vector<std::string> pdf, const std::vector<std::string>& text) {
    if (pdf.empty() || text.empty()) return pdf;
    const std::size_t margin = pdf[0].find_first_not_of(' ') - text[0].find_first_not_of(' ');
    for (std::string& line : pdf) {
        if (line.empty()) continue;
        EXPECT_GE(line.find_first_not_of(' '), margin) << line;
        line.erase(0, std::min(margin, line.find_first_not_of(' ')));
    }
    return pdf;
}

std::string pdfinfo_field(const fs::path& pdf, const std::string& field) {
    for (const std::string& line : split_lines(command_output("pdfinfo '" + pdf.string() + "'"), "\n")) {
        if (line.rfind(field + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(' ', field.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "";
}

class ReportPdf : public logreview_test::ClassTreeRun {
protected:
    fs::path home = root / "home";
    fs::path class_dir = root / "CLASSES" / "SMITH" / "SCI";

    void SetUp() override {
        ClassTreeRun::SetUp();
        fs::create_directories(home);
        std::vector<std::uint8_t> roster;
        std::vector<std::string> ids;
        for (int i = 0; i < roster_size; ++i) {
            char name[32], id[12];
            std::snprintf(name, sizeof name, "Pupil, No %02d", i);
            std::snprintf(id, sizeof id, "P%02d", i);
            encode_roster_record({i == 0 ? odd_name : name, id, ""}, &roster);
            ids.push_back(id);
        }
        write("CLASSES/SMITH/SCI/SCI.USE", std::string(roster.begin(), roster.end()));
        std::vector<summary_activity> acts;
        for (int j = 0; j < activities; ++j) {
            std::vector<result_entry> results;
            for (int k = 0; k < roster_size; k += 1 + j % 3) {
                results.push_back(result_of(static_cast<std::uint16_t>(k), k % 4 == 0, 1 + k % 3,
                                            static_cast<std::uint16_t>((k * 7 + j * 11) % 101), 1, 5));
            }
            acts.push_back(activity_of(static_cast<std::uint8_t>(j + 1), 0,
                                       ("Activity " + std::to_string(j + 1)).c_str(), results));
        }
        const std::vector<std::uint8_t> summary =
            summary_bytes("Fraction F\x82te", ids, {lesson_of(1, "Halves", 1, "Intro", acts)});
        write("FRAC.SUM", std::string(summary.begin(), summary.end()));
        // The first student's log: 40 runs, three report lines each.
        std::vector<std::uint8_t> log;
        for (int i = 0; i < 40; ++i) {
            log_block_builder b("MATH", 10, 50, 11, 10);
            b.header.start_year = b.header.end_year = 1988;
            b.header.start_month = b.header.end_month = 5;
            b.header.start_day = b.header.end_day = static_cast<std::uint8_t>(1 + i % 28);
            b.text(TUPLE_PROGRAM_TITLE, "Caf\x82 & <Math> " + std::to_string(i + 1))
                .activity(blank_activity(1, 1, 1, 0))
                .text(TUPLE_COMMENT, "Run \"" + std::to_string(i + 1) + "\" done.");
            b.append_to(&log);
        }
        write(user_file_name("P00", '@'), std::string(log.begin(), log.end()));
    }

    tovtest::run_result run_saving(const std::string& keys, std::map<std::string, std::string> env = {}) {
        env["TOV_DRIVE_H"] = home.string();
        return run_class(keys, std::move(env));
    }

    // Saves a report as NAME.PDF and NAME.TXT: `open` leads to the report,
    // `back` leaves it to the end.
    void save_both(const std::string& open, const std::string& name, const std::string& back,
                   const std::string& erase = "") {
        const tovtest::run_result r =
            run_saving(open + "F3 Right F10 " + erase + "=H:\\" + name + ".PDF F10 Esc Right F10 " + erase +
                       "=H:\\" + name + ".TXT F10 Esc Esc " + back);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_TRUE(fs::exists(home / (name + ".PDF"))) << tovtest::screen(r.frames.back());
        ASSERT_TRUE(fs::exists(home / (name + ".TXT")));
    }

    // Every page of NAME.PDF reads as the same page of NAME.TXT; returns the
    // number of text pages.
    std::size_t expect_same_pages(const std::string& name, std::size_t sheet, int cpi) {
        const auto text = text_pages(home / (name + ".TXT"), sheet);
        for (std::size_t p = 0; p < text.size(); ++p) {
            EXPECT_EQ(without_margin(pdf_page(home / (name + ".PDF"), static_cast<int>(p + 1), cpi), text[p]),
                      text[p])
                << name << " page " << p + 1;
        }
        return text.size();
    }
};

const std::string parent_report = "Enter Down Down Down Down F10 Ins F10 ";
const std::string leave_parent = "Esc Esc Esc Esc";
const std::string roster_report = "Down Down F10 ";
const std::string mastered_report = "Down F10 F10 F10 F10 ";
const std::string summary_report = "Down Down Down F10 F10 F10 F10 ";
const std::string leave_summary = "Esc Esc Esc Esc Esc";

TEST_F(ReportPdf, ParentReportPagesAreTheTextFilesPages) {
    save_both(parent_report, "PARENT", leave_parent, "Backspace Backspace ");
    const std::size_t pages = expect_same_pages("PARENT", 59, 10);
    EXPECT_EQ(pages, 3u);  // 13 header lines and 120 report lines, 59 lines a page
    EXPECT_EQ(pdfinfo_field(home / "PARENT.PDF", "Pages"), std::to_string(pages));
    // The student's display name in the title, the class in the subject.
    EXPECT_EQ(pdfinfo_field(home / "PARENT.PDF", "Title"),
              std::string("Log Activity Report for Parents: \"Z\xC3\xA9\xC3\xB1\" M\xC3\xBCller & <Co>"));
    EXPECT_EQ(pdfinfo_field(home / "PARENT.PDF", "Subject"), "CLASS: Grade 5 Science, INSTRUCTOR: root");
    EXPECT_EQ(pdfinfo_field(home / "PARENT.PDF", "CreationDate"), "Tue Dec 22 00:00:00 2026 UTC");
    EXPECT_EQ(pdfinfo_field(home / "PARENT.PDF", "ModDate"), "Tue Dec 22 00:00:00 2026 UTC");
}

TEST_F(ReportPdf, RosterPagesFontPaperAndTheSameBytesTwice) {
    save_both(roster_report, "ROSTER", "Esc Esc Esc");
    EXPECT_EQ(expect_same_pages("ROSTER", 56, 10), 2u);
    const fs::path pdf = home / "ROSTER.PDF";
    EXPECT_EQ(pdfinfo_field(pdf, "Pages"), "2");
    EXPECT_EQ(pdfinfo_field(pdf, "Title"), "Class Roster Report");
    EXPECT_EQ(pdfinfo_field(pdf, "Subject"), "CLASS: Grade 5 Science");
    // The font is in the file (embedded, as a subset, with its Unicode map).
    const std::vector<std::string> fonts = split_lines(command_output("pdffonts '" + pdf.string() + "'"), "\n");
    ASSERT_GE(fonts.size(), 3u);
    for (std::size_t i = 2; i < fonts.size(); ++i) {
        std::istringstream row(fonts[i]);
        std::string font, type, encoding, emb, sub, uni;
        row >> font >> type;
        if (type == "CID") row >> type >> type;  // "CID TrueType"
        row >> encoding >> emb >> sub >> uni;
        EXPECT_NE(font.find("DejaVuSansMono"), std::string::npos) << fonts[i];
        EXPECT_EQ(emb, "yes") << fonts[i];
        EXPECT_EQ(uni, "yes") << fonts[i];
    }
    // Saved again by another run of the same day: the same bytes.
    const std::string first = read_file(pdf);
    fs::remove(pdf);
    ASSERT_EQ(run_saving(roster_report + "F3 Right F10 =H:\\ROSTER.PDF F10 Esc Esc Esc Esc Esc").exit_code, 0);
    EXPECT_EQ(read_file(pdf), first);
}

TEST_F(ReportPdf, PaperAsThePrintSystemTakesIt) {
    write("letter.conf", "# the paper of this machine\n\n  Letter  \n");
    write("unknown.conf", "folio-of-sorts\n");
    const std::string none = (root / "none.conf").string();
    const struct {
        std::map<std::string, std::string> env;
        const char* size;
    } cases[] = {
        {{{"PAPERCONF", (root / "letter.conf").string()}, {"LC_PAPER", "de_DE.UTF-8"}}, "612 x 792 pts (letter)"},
        {{{"PAPERCONF", none}, {"LC_PAPER", "en_CA.UTF-8"}}, "612 x 792 pts (letter)"},
        {{{"PAPERCONF", none}, {"LC_PAPER", "fr_FR@euro"}}, "595.276 x 841.89 pts (A4)"},
        {{{"PAPERCONF", none}, {"LC_ALL", "en_US.UTF-8"}, {"LC_PAPER", "fr_FR"}}, "612 x 792 pts (letter)"},
        {{{"PAPERCONF", (root / "unknown.conf").string()}, {"LC_PAPER", "en_PH.UTF-8"}}, "612 x 792 pts (letter)"},
        // The runs' own LANG is C.UTF-8, a locale without a territory.
        {{{"PAPERCONF", none}}, "595.276 x 841.89 pts (A4)"},
    };
    for (const auto& c : cases) {
        fs::remove(home / "R.PDF");
        ASSERT_EQ(run_saving(roster_report + "F3 Right F10 =H:\\R.PDF F10 Esc Esc Esc Esc Esc", c.env).exit_code, 0);
        EXPECT_EQ(pdfinfo_field(home / "R.PDF", "Page size"), c.size) << c.env.rbegin()->second;
    }
}

TEST_F(ReportPdf, CondensedMasteredGridKeepsItsColumns) {
    save_both(mastered_report, "GRID", leave_summary);
    const auto text = text_pages(home / "GRID.TXT", 61);
    ASSERT_FALSE(text.empty());
    EXPECT_GT(text[0][6].size(), 80u) << "the grid is wider than a line of normal print";
    // Condensed as the print job is: 17 characters to the inch.
    EXPECT_EQ(expect_same_pages("GRID", 61, 17), 2u);
    EXPECT_EQ(pdfinfo_field(home / "GRID.PDF", "Pages"), "2");
    EXPECT_EQ(pdfinfo_field(home / "GRID.PDF", "Title"), "Activities Mastered/Completed Report");
    EXPECT_EQ(pdfinfo_field(home / "GRID.PDF", "Subject"),
              "CLASS: Grade 5 Science, PROGRAM: Fraction F\xC3\xA9te, UNIT: 1 - Halves, LESSON: 1 - Intro");
}

TEST_F(ReportPdf, ClassSummaryEndsWithItsChart) {
    save_both(summary_report, "SUMS", leave_summary);
    const std::size_t pages = expect_same_pages("SUMS", 61, 17);
    const fs::path pdf = home / "SUMS.PDF";
    ASSERT_EQ(pdfinfo_field(pdf, "Pages"), std::to_string(pages + 1));
    EXPECT_EQ(pdfinfo_field(pdf, "Title"), "Class Summary Report");
    const std::string chart = command_output("pdftotext -layout -f " + std::to_string(pages + 1) + " -l " +
                                             std::to_string(pages + 1) + " '" + pdf.string() + "' -");
    EXPECT_NE(chart.find("CLASS AVERAGE SCORE (S) OF EACH ACTIVITY"), std::string::npos) << chart;
    EXPECT_NE(chart.find("Class Summary Report"), std::string::npos) << chart;
    EXPECT_NE(chart.find("December 22, 2026"), std::string::npos) << chart;
    // The chart's figures: the scale, then each bar's value as the class
    // average of each activity's S values.
    std::vector<int> expected;
    for (int j = 0; j < activities; ++j) {
        long sum = 0, count = 0;
        for (int k = 0; k < roster_size; k += 1 + j % 3) {
            sum += (k * 7 + j * 11) % 101;
            ++count;
        }
        expected.push_back(static_cast<int>(sum / count));
    }
    // The figures of the chart page by where they stand: the labels are
    // the lowest row, the scale stands left of the first label's bar, the
    // bars' values above them.
    struct word {
        double x, y;
        int value;
    };
    std::vector<word> figures;
    const std::string boxes = command_output("pdftotext -bbox -f " + std::to_string(pages + 1) + " -l " +
                                             std::to_string(pages + 1) + " '" + pdf.string() + "' -");
    for (const std::string& line : split_lines(boxes, "\n")) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        char text[64] = {};
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%63[^<]", &x0,
                        &y0, &x1, &y1, text) == 5 &&
            std::string(text).find_first_not_of("0123456789-") == std::string::npos) {
            figures.push_back({x0, y0, std::string(text) == "-" ? -1 : std::stoi(text)});
        }
    }
    double label_row = 0;
    for (const word& w : figures) label_row = std::max(label_row, w.y);
    std::vector<word> labels, values;
    for (const word& w : figures) (w.y > label_row - 1 ? labels : values).push_back(w);
    auto by_x = [](const word& a, const word& b) { return a.x < b.x; };
    std::sort(labels.begin(), labels.end(), by_x);
    std::sort(values.begin(), values.end(), by_x);
    ASSERT_EQ(labels.size(), static_cast<std::size_t>(activities)) << boxes;
    std::vector<int> label_numbers, bar_values;
    for (const word& w : labels) label_numbers.push_back(w.value);
    // The scale's top: its "100", left of the bars; the heading is above.
    double scale_top = 0;
    for (const word& w : values) {
        if (w.value == 100 && w.x < labels[0].x - 20) scale_top = w.y;
    }
    for (const word& w : values) {
        if (w.x > labels[0].x - 20 && w.y > scale_top - 20) bar_values.push_back(w.value);
    }
    std::vector<int> numbers(activities);
    for (int j = 0; j < activities; ++j) numbers[j] = j + 1;
    EXPECT_EQ(label_numbers, numbers);
    EXPECT_EQ(bar_values, expected) << boxes;
    // Drawn as vectors: no picture in the file.
    EXPECT_EQ(split_lines(command_output("pdfimages -list '" + pdf.string() + "'"), "\n").size(), 2u);
}

// A save that fails keeps the file that was there and leaves nothing of
// the new one: on a full disk and on a read-only file system (memory file
// systems mounted on H: in a mount namespace of the run's own, as root),
// and without the font. Each gives the file error box of its cause.
TEST_F(ReportPdf, AFailedSaveShowsItsBoxAndKeepsTheOldFile) {
    ASSERT_EQ(geteuid(), 0u) << "mounting a memory file system takes root";
    const std::string old_report = "old report\r\n";
    fs::create_directories(root / "old");
    write("old/ROSTER.PDF", old_report);
    write("no-fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    tovtest::run_options o;
    o.program = std::string(TOV_BIN_DIR) + "/tovreprt";
    o.env = {{"C", "SCI"}, {"D", "SMITH"}, {"ID", "root"}, {"TOV_DRIVE_T", root.string()},
             {"TOV_DRIVE_H", home.string()}, {"TOV_TODAY", "20261222"}};
    o.keys = roster_report + "F3 Right F10 =H:\\ROSTER.PDF F10 Esc Esc Esc Esc Esc";
    o.cwd = root.string();
    auto expect_kept = [&](const tovtest::run_result& r, const fs::path& after, const std::string& box,
                           const char* what) {
        ASSERT_NE(r.exit_code, tovtest::full_disk_not_mounted) << what << ": " << r.err;
        ASSERT_EQ(r.exit_code, 0) << what << ": " << r.err;
        bool shown = false;
        for (const tovtest::frame& f : r.frames) shown = shown || tovtest::box_text(f) == box;
        EXPECT_TRUE(shown) << what << tovtest::screen(r.frames.back());
        EXPECT_EQ(read_file(after / "ROSTER.PDF"), old_report) << what;
        EXPECT_EQ(tovtest::directory_entries(after), std::vector<std::string>{"ROSTER.PDF"}) << what << ": nothing of the new file";
    };

    fs::create_directories(root / "after-full");
    expect_kept(tovtest::run_on_full_disk(o, home.string(), (root / "old").string(), (root / "after-full").string()),
                root / "after-full", "The disk is full. [Esc]=Continue", "full disk");

    fs::create_directories(root / "after-ro");
    tovtest::run_options ro = o;
    ro.program = "/usr/bin/unshare";
    ro.args = {"--mount", "--propagation", "private", "/bin/sh", "-c",
               "mount -t tmpfs -o size=64k tov-ro \"$H\" || exit 90\n"
               "cp -a \"$OLD/.\" \"$H/\" && mount -o remount,ro \"$H\" || exit 90\n"
               "\"$PROGRAM\"; code=$?\n"
               "cp -a \"$H/.\" \"$AFTER/\"; exit $code"};
    ro.env.insert({{"H", home.string()}, {"OLD", (root / "old").string()},
                   {"AFTER", (root / "after-ro").string()}, {"PROGRAM", o.program}});
    expect_kept(tovtest::run_program(ro), root / "after-ro", "Output file cannot be opened. [Esc]=Continue.",
                "read-only");

    fs::copy_file(root / "old/ROSTER.PDF", home / "ROSTER.PDF");
    tovtest::run_options no_font = o;
    no_font.env["FONTCONFIG_FILE"] = (root / "no-fonts.conf").string();
    expect_kept(tovtest::run_program(no_font), home, "A disk I/O error has occurred. Code: 31 [Esc]=Continue",
                "no font");
}

}  // namespace
}  // namespace logreview
