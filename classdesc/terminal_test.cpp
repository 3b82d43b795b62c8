// The class description editor in a real terminal: leaving it, after its
// list and its form, gives the shell its screen back as it was.
#include <gtest/gtest.h>

#include <string>

#include "classdesc/test_tree.h"
#include "tests/support/tmux_pane.h"

namespace classdesc {

namespace {

TEST(TovcdescTerminal, LeavingGivesTheShellItsScreenBack) {
    TOV_SKIP_WITHOUT_TMUX();
    testing::class_tree tree;
    tree.standard();
    tovtest::tmux_pane pane("cdesc");
    std::string env;
    for (const auto& [name, value] : tree.env()) {
        env += " " + name + "='" + value + "'";
    }
    pane.start("cd " + tree.server.string() + "; echo BEFORE; env TOV_SEMAPHORES=" +
                        (tree.root / "semaphores").string() + env + " " + TOV_BIN_DIR +
                        "/tovcdesc SMITH___.__; printf 'AFTER rc=%s' $?; sleep 60\n");
    ASSERT_TRUE(pane.wait_for("Grade 5 Science")) << pane.text();
    // Into the class's form, back to the list, and out.
    ASSERT_EQ(pane.walk({{"F10", "[F10]=Save Changes"}, {"Escape", "[F10]=Modify Highlighted"}, {"Escape", "AFTER rc="}}),
              "")
        << pane.text();
    EXPECT_EQ(pane.shown_rows(), "BEFORE\nAFTER rc=0");
}

}  // namespace

}  // namespace classdesc
