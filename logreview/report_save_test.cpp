// Saving a report over a file, as the teacher meets it: the report is
// written beside the file and put in its place only once it is whole, so
// that a full disk leaves the old file as it was and no part of the new.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/test_support.h"
#include "tests/support/files.h"
#include "tests/support/full_disk.h"
#include "tests/support/program_run.h"

namespace logreview {
namespace {

namespace fs = std::filesystem;
using platform::testing::read_text;
using platform::testing::temp_dir;
using platform::testing::write_file;

// Saves the 2000-line report of tovreport_output under a typed name.
const std::string save_keys(const std::string& name) { return "Right F10 =" + name + " F10 Esc Esc Esc"; }

tovtest::run_options saving(const std::string& h, const std::string& name) {
    tovtest::run_options o;
    o.program = std::string(TOV_BIN_DIR) + "/tovreport_output";
    o.args = {"body=2000"};
    o.keys = save_keys(name);
    o.env["TOV_DRIVE_H"] = h;
    return o;
}

TEST(ReportSave, AFullDiskLeavesTheOldFileAsItWas) {
    temp_dir dir;
    for (const char* d : {"h", "old", "after"}) platform::testing::make_dirs(dir / d);
    write_file(dir / "old/OUT.TXT", "old report\r\n");
    const tovtest::run_result r =
        tovtest::run_on_full_disk(saving(dir / "h", "H:\\OUT.TXT"), dir / "h", dir / "old", dir / "after");
    ASSERT_NE(r.exit_code, tovtest::full_disk_not_mounted) << r.err;
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The box of the full disk, after the notice.
    const std::size_t box = 2 + 10 + 1;  // Right, F10, the typed name, F10
    ASSERT_GT(r.frames.size(), box);
    EXPECT_EQ(tovtest::box_text(r.frames[box]), "The disk is full. [Esc]=Continue") << tovtest::screen(r.frames[box]);
    EXPECT_EQ(read_text(dir / "after/OUT.TXT"), "old report\r\n");
    EXPECT_EQ(tovtest::directory_entries(dir / "after"), std::vector<std::string>{"OUT.TXT"}) << "no part of the new file is left";
}

TEST(ReportSave, AWholeReportReplacesTheFileWhereItIs) {
    temp_dir dir;
    platform::testing::make_dirs(dir / "h/reports");
    // A private file keeps its permissions; a link is followed to its file.
    write_file(dir / "h/OLD.TXT", "old");
    chmod((dir / "h/OLD.TXT").c_str(), 0600);
    write_file(dir / "h/reports/REAL.TXT", "old");
    fs::create_symlink("reports/REAL.TXT", dir / "h/LINK.TXT");
    for (const char* name : {"H:\\OLD.TXT", "H:\\LINK.TXT", "H:\\NEW.TXT"}) {
        const tovtest::run_result r = tovtest::run_program(saving(dir / "h", name));
        ASSERT_EQ(r.exit_code, 0) << name << r.err;
    }
    const std::string report = read_text(dir / "h/NEW.TXT");
    EXPECT_NE(report.find("line 2000\r\n"), std::string::npos);
    EXPECT_EQ(read_text(dir / "h/OLD.TXT"), report);
    EXPECT_EQ(fs::status(dir / "h/OLD.TXT").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_symlink(dir / "h/LINK.TXT"));
    EXPECT_EQ(read_text(dir / "h/reports/REAL.TXT"), report);
    EXPECT_EQ(tovtest::directory_entries(dir / "h"), (std::vector<std::string>{"LINK.TXT", "NEW.TXT", "OLD.TXT", "reports"}));
    EXPECT_EQ(tovtest::directory_entries(dir / "h/reports"), std::vector<std::string>{"REAL.TXT"});
}

}  // namespace
}  // namespace logreview
