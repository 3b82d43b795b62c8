// The divide trap in a scripted run: no terminal to show it on, so the fatal
// text goes to standard error and the program ends with 3 at once.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripted_run.h"

namespace {

TEST(ScriptedFault, DivisionByZeroEndsWithItsMessageAndCodeThree) {
    const tovtest::scratch_dir dir("tovwidgets");
    scripted_run r = run_widgets("divide", "Enter", dir.path());
    EXPECT_EQ(r.exit_code, 3) << r.output;
    EXPECT_NE(r.output.find("\nInteger divide by 0 in\nThis Program\nPress any key\n"),
              std::string::npos)
        << r.output;
}

}  // namespace
