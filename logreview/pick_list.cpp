/*
 * Shows a list of texts full screen and turns the way the user left it into a result. The caller's
 * strings are only pointed to, so the pointer array, help record and pane are locals that live
 * until run_window returns. The pane then holds the last key and the current item, from which the
 * return value is taken.
 */
#include "logreview/pick_list.h"

#include "logreview/work_area.h"
#include "toolkit/toolkit.h"

namespace logreview {
namespace {

// The row of the list on which a remembered item far down is shown again.
constexpr int remembered_row = 18;

}  // namespace

int pick_from_list(const std::vector<std::string>& items, int first, const pick_list_texts& texts) {
    std::vector<const char*> item_texts;
    item_texts.reserve(items.size());
    for (const std::string& item : items) item_texts.push_back(item.c_str());

    // "Units Run" asks to investigate the highlighted "Unit".
    const std::string word = texts.heading.substr(0, texts.heading.find(' '));
    // The heading's first word loses its last letter: "Units Run" gives "Units", then "Unit".
    const std::string key_line =
        "[F1]=Help  [F10]=Investigate Highlighted " + word.substr(0, word.size() - 1) + "  [Esc]=Exit";

    toolkit::help_record help{texts.help_file, '$', program_work_area};
    using toolkit::key_esc;
    using toolkit::key_f10;
    // With first = 18 the top item is 18 - 17 = 1, so item 18 stands on row 18.
    toolkit::list_pane pane{1, static_cast<int>(items.size()), item_texts.data(), nullptr,
                            texts.heading.c_str(), "Home", "PgUp", "End", "PgDn",
                            "Highlighted Item \xff of ", first,
                            first >= remembered_row ? first - (remembered_row - 1) : 0,
                            toolkit::char_keys<key_esc>, toolkit::scan_keys<key_f10>, "", "", 0,
                            nullptr};
    toolkit::window_desc window{1, 1, 80, 25, texts.window_title.c_str(), texts.subtitle.c_str(),
                                key_line.c_str(), &help, 0x17, 0x17, 0x17, 0x07, 0x20, 0x40, 1, 1,
                                &pane};
    toolkit::run_window(window, nullptr);
    return pane.last_key == key_f10 ? pane.current_item : -1;
}

}  // namespace logreview
