#include "tools/man/man_page.h"

#include <gtest/gtest.h>

namespace man {
namespace {

// A usage text in the programs' layout and the page it becomes: synopsis,
// description, a section of entries (one continued, one tag with blanks),
// text under the entries, roff's special characters shown literally.
TEST(ManPage, FromUsageText) {
    const std::string usage =
        "Usage: prog DIR\\ [-x]\n"
        "       prog --help | --version\n"
        "\n"
        "Does things to DIR,\n"
        "carefully.\n"
        "\n"
        ".dot starts this line.\n"
        "\n"
        "Environment:\n"
        "  TOV_X     what X is,\n"
        "            told over two lines\n"
        "  A, B, C   three at once\n"
        "  Plain text under the entries\n"
        "  goes on here.\n"
        "\n"
        "Exit codes:\n"
        "  0    fine\n";
    EXPECT_EQ(man_page("prog", "do things", "prog 1.0\n", usage),
              ".TH PROG 1 \"\" \"prog 1.0\" \"User Commands\"\n"
              ".SH NAME\n"
              "prog \\- do things\n"
              ".SH SYNOPSIS\n"
              ".nf\n"
              "\\fBprog DIR\\e [\\-x]\\fR\n"
              "\\fBprog \\-\\-help | \\-\\-version\\fR\n"
              ".fi\n"
              ".SH DESCRIPTION\n"
              ".PP\n"
              "Does things to DIR,\n"
              "carefully.\n"
              ".PP\n"
              "\\&.dot starts this line.\n"
              ".SH ENVIRONMENT\n"
              ".TP\n"
              "\\fBTOV_X\\fR\n"
              "what X is,\n"
              "told over two lines\n"
              ".TP\n"
              "\\fBA, B, C\\fR\n"
              "three at once\n"
              ".PP\n"
              "Plain text under the entries\n"
              "goes on here.\n"
              ".SH EXIT STATUS\n"
              ".TP\n"
              "\\fB0\\fR\n"
              "fine\n");
}

}  // namespace
}  // namespace man
