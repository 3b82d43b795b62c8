// Printing and saving as the teacher meets them: the choice form, the
// file-name form, the bytes on LPT1, the saved file and the error boxes,
// through tovreport_output in scripted mode.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "logreview/report_output.h"
#include "platform/test_support.h"
#include "tests/support/program_run.h"

namespace logreview {
namespace {

using platform::testing::make_dirs;
using platform::testing::read_text;
using platform::testing::temp_dir;
using platform::testing::write_file;

// Each test starts tovreport_output afresh in its own temporary directory, feeds it a key script
// and then inspects the recorded screens, the LPT1 output and the saved files. A frame is recorded
// at every key wait and one more at exit, so a frame index is the number of keys taken before it.
// A key name such as F10 counts as one key, while "=" followed by text counts one key for each
// character.
class ReportOutput : public ::testing::Test {
protected:
    temp_dir dir;
    // Initialised from dir, so it has to stay declared after it.
    std::string lpt1 = dir / "lpt1.out";

    void SetUp() override { make_dirs(dir / "h"); }

    // The program runs inside dir, which is where a test puts the help files it wants found. Drive
    // H: is mapped to dir/h, so a typed H:\OUT.TXT ends up as h/OUT.TXT. An empty printer argument
    // means the ordinary lpt1 file.
    tovtest::run_result run(const std::vector<std::string>& args, const std::string& keys,
                            const std::string& printer = "") {
        tovtest::run_options o;
        o.program = std::string(TOV_BIN_DIR) + "/tovreport_output";
        o.args = args;
        o.keys = keys;
        o.cwd = dir.path();
        o.env["TOV_DRIVE_H"] = dir / "h";
        o.env["TOV_LPT1"] = printer.empty() ? lpt1 : printer;
        return tovtest::run_program(o);
    }
    std::string saved(const std::string& name = "OUT.TXT") { return read_text(dir / "h/" + name); }
};

// The header and body lines of tovreport_output, laid out.
std::string page_header(int header_lines, int page, int first_length = 47) {
    std::string s = std::string(static_cast<std::size_t>(first_length), 'T');
    s += std::string(first_length < 70 ? 70 - static_cast<std::size_t>(first_length) : 0, ' ');
    s += "Page " + std::to_string(page) + "\r\n";
    for (int i = 2; i <= header_lines; ++i) {
        s += "header " + std::to_string(i) + "\r\n";
    }
    return s;
}

// Both ends are included, so body(54, 60) gives seven lines.
std::string body(int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) {
        s += "line " + std::to_string(i) + "\r\n";
    }
    return s;
}

// A row (1-based) inside the window's side borders, without trailing blanks.
std::string inside(const tovtest::frame& f, int r) {
    std::string s = tovtest::row(f, r);
    const std::string side = "║";
    if (s.rfind(side, 0) == 0) s.erase(0, side.size());
    if (s.size() >= side.size() && s.compare(s.size() - side.size(), side.size(), side) == 0) {
        s.erase(s.size() - side.size());
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Whether the screen shows the words of `text` in order.
bool shows(const tovtest::frame& f, const std::string& text) { return tovtest::shows_words(f, text); }

int count(const std::string& s, char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); }

TEST_F(ReportOutput, ChoiceAndFileNameForms) {
    // Frames 0 to 2 are the choice form, its help box and the form again; 3 to 5 repeat that with
    // the other alternative showing. F10 opens the file-name form in frame 6, and Esc there leads
    // back to the choice in frame 7, which the last Esc ends.
    auto r = run({}, "F1 Esc Right F1 Esc F10 Esc Esc");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    ASSERT_GE(r.frames.size(), 8u);
    const tovtest::frame& choice = r.frames[0];
    EXPECT_EQ(inside(choice, 2), "                              Print/Save Options");
    EXPECT_EQ(inside(choice, 6), "          ■  Use the left and right arrow keys to switch between");
    EXPECT_EQ(inside(choice, 7), "             'Print the Report' and 'Save to a File'.");
    EXPECT_EQ(inside(choice, 9), "          ■  After making a selection, press [F10] to continue.");
    // The field starts at column 30, so its bracket stands at column 29, index 28 when counted in
    // characters. The border on the left adds two extra bytes, which makes 30.
    EXPECT_EQ(tovtest::row(choice, 13).find("[ Print the Report ]"), 28u + 2u);  // "║" is 3 bytes
    EXPECT_NE(tovtest::row(choice, 24).find("[F1]=Help  [F10]=Continue  [Esc]=Exit"), std::string::npos);
    // F1 without the help file: the fallback box names the file.
    EXPECT_TRUE(shows(r.frames[1], "TOVRPTP1.HLP"));
    EXPECT_TRUE(shows(r.frames[3], "[  Save to a File  ]"));
    EXPECT_TRUE(shows(r.frames[4], "TOVRPTP1.HLP"));
    const tovtest::frame& name_form = r.frames[6];
    EXPECT_EQ(inside(name_form, 2), "                                Save to a File");
    // The label is drawn at column 18, hence index 16. Its eleven characters end right before the
    // bracket at column 29.
    EXPECT_EQ(inside(name_form, 9).find("File Name..[H: "), 16u);
    // Esc in the file-name form: back to the choice; Esc there: done, nothing output.
    EXPECT_TRUE(shows(r.frames[7], "Print/Save Options"));
    // The Save alternative was chosen before, yet the form is back on Print, because
    // run_choice_form starts at print_choice on every call.
    EXPECT_TRUE(shows(r.frames[7], "[ Print the Report ]"));
    EXPECT_EQ(access(lpt1.c_str(), F_OK), -1);
    EXPECT_EQ(r.frames.back().kind, "exit");
}

TEST_F(ReportOutput, HelpFilesOfTheForms) {
    write_file(dir / "TOVRPTP1.HLP", "$tCHOICE HELP$tPick one.$b[Esc]=Exit Help$b");
    write_file(dir / "TOVRPTP2.HLP", "$tNAME HELP$tType a name.$b[Esc]=Exit Help$b");
    // The second F1 is pressed in the file-name form, so frame 5 must show the other help file.
    auto r = run({}, "F1 Esc Right F10 F1 Esc Esc Esc");
    EXPECT_TRUE(shows(r.frames[1], "CHOICE HELP"));
    EXPECT_TRUE(shows(r.frames[5], "NAME HELP"));
}

TEST_F(ReportOutput, PrintSendsPagesWithFormFeedsThenDc2AndFormFeed) {
    auto r = run({"header=3", "body=4"}, "F10 Esc");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(read_text(lpt1), page_header(3, 1) + body(1, 4) + "\x12\x0C");
    // The notice was up while printing, and the choice came back.
    EXPECT_TRUE(shows(r.frames[1], "Print/Save Options"));
}

TEST_F(ReportOutput, PrintedPagesOfSixtyLinesWithEightHeaderLines) {
    // With first=70 the T line already fills the columns before the page number, so no padding
    // separates the two.
    auto r = run({"header=8", "body=100", "page=60", "first=70"}, "F10 Esc");
    EXPECT_EQ(read_text(lpt1), page_header(8, 1, 70) + body(1, 53) + "\x0C" +
                                   page_header(8, 2, 70) + body(54, 100) + "\x12\x0C");
}

TEST_F(ReportOutput, SavedFileHasTheHeadersButNoFormFeedsAndEndsWithAnEmptyLine) {
    // Two Esc are needed at the end: the first leaves save_loop, after which output_report sets
    // last_exit_key to 0 and asks again, and the second ends the choice form.
    auto r = run({"header=8", "body=60", "page=60"}, "Right F10 =H:\\OUT.TXT F10 Esc Esc");
    EXPECT_EQ(r.exit_code, 0);
    std::string file = saved();
    EXPECT_EQ(file, page_header(8, 1) + body(1, 53) + page_header(8, 2) + body(54, 60) + "\r\n");
    EXPECT_EQ(count(file, '\x0C'), 0);
}

TEST_F(ReportOutput, AfterASaveTheNameStaysAndF10SavesAgain) {
    // Frame 2 is the empty form and the ten characters of the name lead to frame 12. The first F10
    // therefore gives frame 13 and the second frame 14.
    auto r = run({"body=2"}, "Right F10 =H:\\OUT.TXT F10 F10 Esc Esc");
    // Frame 13 is the form after the first save, 14 after the second.
    ASSERT_GE(r.frames.size(), 16u);
    for (int f : {13, 14}) {
        EXPECT_NE(tovtest::row(r.frames[f], 9).find("[H:\\OUT.TXT"), std::string::npos)
            << tovtest::screen(r.frames[f]);
    }
    EXPECT_EQ(saved(), page_header(9, 1) + body(1, 2) + "\r\n");  // replaced, not appended
}

TEST_F(ReportOutput, BodyFileIsPrintedAndSavedFromItsStart) {
    // Printing and saving happen within one output_report call, so the same handle is read twice.
    // The saved copy is complete only if the second reading starts again at the beginning.
    auto r = run({"header=2", "body=3", "source=file-unended"},
                 "F10 Right F10 =H:\\OUT.TXT F10 Esc Esc");
    EXPECT_EQ(r.exit_code, 0);
    // The unended last line stays unended, then the file's final line feed.
    EXPECT_EQ(saved(), page_header(2, 1) + body(1, 2) + "line 3\r\n");
    EXPECT_EQ(read_text(lpt1), page_header(2, 1) + body(1, 2) + "line 3\x12\x0C");
}

TEST_F(ReportOutput, NamesThatCannotBeOpened) {
    // An ordinary file that a later case uses as if it were a directory.
    write_file(dir / "h/PLAIN", "x");
    struct {
        const char* name;  // keys that make the name
        const char* field;  // what the field then shows
    } cases[] = {
        {"", "[H:"},                                   // "H:" alone: the drive's directory
        {"Del Del", "[ "},                              // empty
        {"=H:\\NODIR\\X.TXT", "[H:\\NODIR\\X.TXT"},     // a missing directory
        {"=H:\\PLAIN\\X.TXT", "[H:\\PLAIN\\X.TXT"},     // a file on the way
        {"=Q:\\X.TXT", "[Q:\\X.TXT"},                   // an unmapped drive
    };
    for (const auto& c : cases) {
        auto r = run({}, std::string("Right F10 ") + c.name + " F10 Esc Esc Esc");
        // Keys needed to make the name: none for the untouched field, two for the deletions,
        // otherwise the text without its "=".
        std::size_t typed = std::string(c.name).empty()  ? 0
                            : std::string(c.name) == "Del Del" ? 2
                            : std::string(c.name).size() - 1;
        // Right and F10 lead to frame 2, the typing adds its keys and the last F10 adds one.
        // H:\NODIR\X.TXT has 14 characters, so its box is frame 17.
        std::size_t box = 2 + typed + 1;  // the frame that shows the box
        ASSERT_GT(r.frames.size(), box + 1) << c.name;
        const tovtest::frame& shown = r.frames[box];
        EXPECT_TRUE(shows(shown, "Output file cannot be opened.")) << c.name << tovtest::screen(shown);
        EXPECT_TRUE(shows(shown, "[Esc]=Continue.")) << c.name;
        // The form returns with the typed name.
        EXPECT_NE(tovtest::row(r.frames[box + 1], 9).find(c.field), std::string::npos)
            << c.name << tovtest::screen(r.frames[box + 1]);
    }
}

TEST_F(ReportOutput, FullDiskShowsItsTextAndResetsTheName) {
    // /dev/full can be opened but refuses what is written to it, so the save fails after the open
    // and returns a positive code instead of -1.
    auto r = run({}, "Right F10 =/dev/full F10 Esc Esc Esc");
    std::size_t box = 2 + 9 + 1;
    ASSERT_GT(r.frames.size(), box + 1);
    const tovtest::frame& shown = r.frames[box];
    EXPECT_TRUE(shows(shown, "The disk is full.")) << tovtest::screen(shown);
    EXPECT_TRUE(shows(shown, "[Esc]=Continue"));
    EXPECT_FALSE(shows(shown, "Please wait")) << "the notice is removed first";
    std::string field = tovtest::row(r.frames[box + 1], 9);
    // A positive result leaves reset_file_name true, so the form comes back with "H:", whereas a
    // failed open keeps the typed name.
    EXPECT_NE(field.find("[H: "), std::string::npos) << field;
}

TEST_F(ReportOutput, TrailingBlanksAreNotPartOfTheName) {
    // Overwriting "H:" with a shorter text leaves the field's blanks behind
    // it; a typed blank is refused.
    auto r = run({"body=1"}, "Right F10 =H:A Space F10 Esc Esc");
    EXPECT_EQ(r.exit_code, 0);
    // Frame 5 is the form after the A, the one waiting when Space arrives. The list of accepted
    // characters starts at '!', which leaves the blank out.
    EXPECT_EQ(r.frames.at(5).beeps.size(), 1u) << "the blank is refused";
    // The field still holds 35 blanks after "H:A". The file is found as plain A only because
    // run_file_name_form strips them.
    EXPECT_EQ(saved("A"), page_header(9, 1) + body(1, 1) + "\r\n");
}

TEST_F(ReportOutput, ReadOnlyDirectoryCannotBeOpened) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "a read-only directory does not stop the super-user";
    }
    make_dirs(dir / "h/RO");
    chmod((dir / "h/RO").c_str(), 0555);
    auto r = run({}, "Right F10 =H:\\RO\\X.TXT F10 Esc Esc Esc");
    EXPECT_TRUE(shows(r.frames.at(2 + 11 + 1), "Output file cannot be opened."));
    chmod((dir / "h/RO").c_str(), 0755);
}

TEST_F(ReportOutput, PrinterNotReady) {
    // The first Esc closes the error box and the second leaves the choice form. The printer's path
    // lies in a directory that does not exist.
    auto r = run({}, "F10 Esc Esc", dir / "no/such/dir/lpt1");
    ASSERT_GE(r.frames.size(), 3u);
    const tovtest::frame& shown = r.frames[1];
    EXPECT_TRUE(shows(shown, "The printer is not ready.")) << tovtest::screen(shown);
    EXPECT_TRUE(shows(shown, "[Esc]=Continue."));
    EXPECT_FALSE(shows(shown, "Please wait"));
    EXPECT_TRUE(shows(r.frames[2], "Print/Save Options"));
    // A print command that fails is the same printer.
    r = run({}, "F10 Esc Esc", "|cat > /dev/null; exit 1");
    // This command reads the whole job and fails only through its exit status.
    EXPECT_TRUE(shows(r.frames[1], "The printer is not ready."));
}

TEST_F(ReportOutput, RememberedPrintPrintsAtOnce) {
    // No Esc is needed, since a remembered choice makes output_report return after one pass. Calls
    // two and three find 'p' stored and wait for no key.
    auto r = run({"header=1", "body=1", "calls=3"}, "F10");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "remembered=p\n");
    std::string job = page_header(1, 1) + body(1, 1) + "\x12\x0C";
    EXPECT_EQ(read_text(lpt1), job + job + job);
    EXPECT_EQ(r.frames.size(), 2u) << "one key wait: the first choice";
}

TEST_F(ReportOutput, RememberedSaveGoesStraightToTheFileName) {
    // The first Esc leaves save_loop and so ends the first call. The second call skips the choice
    // form, so the next name is typed straight into a field reset to "H:".
    auto r = run({"header=1", "body=1", "calls=2"},
                 "Right F10 =H:\\A.TXT F10 Esc =H:\\B.TXT F10 Esc");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "remembered=s\n");
    EXPECT_EQ(saved("A.TXT"), page_header(1, 1) + body(1, 1) + "\r\n");
    EXPECT_EQ(saved("B.TXT"), saved("A.TXT"));
}

TEST(FileErrorText, ByDosErrorCode) {
    struct {
        int code;
        const char* text;
    } cases[] = {
        {0, ""},
        {1, "The file, H:\\R.TXT, is locked, so it cannot be accessed it at this time."},
        {2, "The file, H:\\R.TXT, was not found."},
        {18, "The file, H:\\R.TXT, was not found."},
        {4, "Too many files are open."},
        {5, "No room in the directory for the output file."},
        {14, "The disk is full."},
        {19, "The disk is write protected."},
        {21, "Drive Not Ready."},
        {3, "A disk I/O error has occurred.  Code: 3"},
        {6, "A disk I/O error has occurred.  Code: 6"},
        {20, "A disk I/O error has occurred.  Code: 20"},
        {31, "A disk I/O error has occurred.  Code: 31"},
        {-1, "A disk I/O error has occurred.  Code: -1"},
    };
    // Codes 3, 6, 20 and 31 have no text of their own and fall back to the general message with
    // the number, as does -1. The file name appears only in the texts for 1, 2 and 18.
    for (const auto& c : cases) {
        EXPECT_EQ(file_error_text(c.code, "H:\\R.TXT"), c.text) << c.code;
    }
}

}  // namespace
}  // namespace logreview
