// The program's choice fields step through their rings of alternatives with
// Left and Right, both ways: the Print/Save choice between its two, the
// menu items and the period options each a ring of one that stays put.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/roster.h"
#include "logreview/class_tree_test.h"

namespace logreview {

namespace {

using logreview_test::shows;

class ChoiceRing : public logreview_test::ClassTreeRun {
protected:
    void SetUp() override {
        ClassTreeRun::SetUp();
        std::vector<std::uint8_t> roster;
        formats::encode_roster_record({"Roe, Bob", "BOB", "\\MENUS\\BOB"}, &roster);
        write("CLASSES/SMITH/SCI/SCI.USE", std::string(roster.begin(), roster.end()));
    }
};

const char print_shown[] = "[ Print the Report ]";
const char save_shown[] = "[  Save to a File  ]";

// The roster report's F3 opens the choice form; each key of the steps then
// shows the alternative named, and F10 takes the one shown.
TEST_F(ChoiceRing, PrintSaveStepsBothWaysAndF10TakesTheOneShown) {
    struct step {
        const char* key;
        const char* shown;
    };
    const std::vector<step> steps = {
        {"Right", save_shown}, {"Right", print_shown}, {"Left", save_shown},
        {"Left", print_shown}, {"Left", save_shown},   {"Right", print_shown},
        {"Right", save_shown},
    };
    std::string keys = "Down Down Enter F3";
    for (const step& s : steps) {
        keys += std::string(" ") + s.key;
    }
    // Save was shown last: F10 opens the file-name form.
    tovtest::run_result r = run_class(keys + " F10 Esc Esc Esc Esc Esc");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::size_t form = 0;
    while (form < r.frames.size() && !shows(r.frames[form], "Print/Save Options")) {
        ++form;
    }
    ASSERT_LT(form + steps.size() + 1, r.frames.size());
    EXPECT_EQ(tovtest::text_at(r.frames[form], 13, 29, 20), print_shown);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const tovtest::frame& f = r.frames[form + 1 + i];
        EXPECT_EQ(tovtest::text_at(f, 13, 29, 20), steps[i].shown) << "after step " << i + 1;
        EXPECT_TRUE(f.beeps.empty()) << "after step " << i + 1;
    }
    EXPECT_TRUE(shows(r.frames[form + 1 + steps.size()], "File Name..")) << "Save taken";
}

// A menu item is a ring of one: Left and Right keep it, without a refusal.
TEST_F(ChoiceRing, MenuItemsAndPeriodOptionsStayOnLeftAndRight) {
    struct menu_case {
        const char* to_item;  // keys that reach the item
        int row;              // its row
    };
    const menu_case cases[] = {
        {"", 9}, {"Down", 11}, {"Down Down", 13}, {"Down Down Down", 15},
        {"Enter", 8}, {"Enter Down", 10}, {"Enter Down Down", 12},
        {"Enter Down Down Down", 14}, {"Enter Down Down Down Down", 16},
    };
    for (const menu_case& c : cases) {
        std::string to_item = c.to_item;
        tovtest::run_result r = run_class(to_item + " Left Left Right Right Left Esc Esc");
        ASSERT_EQ(r.exit_code, 0) << to_item;
        std::size_t first = logreview_test::key_reads(to_item);
        ASSERT_LT(first + 5, r.frames.size()) << to_item;
        for (std::size_t i = first; i <= first + 5; ++i) {
            EXPECT_EQ(tovtest::attribute(r.frames[i], c.row, 23), 0x0F) << to_item << " frame " << i;
            EXPECT_TRUE(r.frames[i].beeps.empty()) << to_item << " frame " << i;
        }
    }
}

}  // namespace

}  // namespace logreview
