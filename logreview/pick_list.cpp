/*
 * Builds a one-pane window description on the stack, lets the toolkit run it, then reads the
 * outcome back from the pane.
 */
#include "logreview/pick_list.h"

#include "toolkit/toolkit.h"

namespace logreview {
namespace {

// The row of the list on which a remembered item far down is shown again.
constexpr int remembered_row = 18;

}  // namespace

// The pane is given pointers into the strings of `items` and `texts`, so both must stay unchanged
// until the window closes.
int pick_from_list(const std::vector<std::string>& items, int first, const pick_list_texts& texts) {
    std::vector<const char*> item_texts;
    item_texts.reserve(items.size());
    for (const std::string& item : items) item_texts.push_back(item.c_str());

    // "Units Run" asks to investigate the highlighted "Unit".
    const std::string word = texts.heading.substr(0, texts.heading.find(' '));
    // Dropping the last letter makes the singular, so the heading must begin with a plural in
    // plain "s": "Lessons Run" gives "Lesson".
    const std::string key_line =
        "[F1]=Help  [F10]=Investigate Highlighted " + word.substr(0, word.size() - 1) + "  [Esc]=Exit";

    toolkit::help_record help{.help_file = texts.help_file, .help_escape = '$'};
    using toolkit::key_esc;
    using toolkit::key_f10;
    // Items count from 0: with `first` = 17 the top stays 0, with 18 it is 18 - 17 = 1, and both
    // stand on row 18.
    toolkit::list_pane pane{
        .pane_index = 1, .item_count = static_cast<int>(items.size()), .items = item_texts.data(),
        .pane_title = texts.heading.c_str(), .home_text = "Home", .pgup_text = "PgUp",
        .end_text = "End", .pgdn_text = "PgDn", .counter_text = "Highlighted Item \xff of ",
        .current_item = first,
        .top_item = first >= remembered_row ? first - (remembered_row - 1) : 0,
        .exit_chars = toolkit::char_keys<key_esc>, .exit_scans = toolkit::scan_keys<key_f10>,
        .blocked_chars = "", .blocked_scans = ""};
    toolkit::window_desc window{
        .left = 1, .top = 1, .right = 80, .bottom = 25, .title = texts.window_title.c_str(),
        .subtitle = texts.subtitle.c_str(), .key_line = key_line.c_str(), .help = &help,
        .colours = toolkit::standard_colours, .pane_count = 1, .current_pane = 1,
        .first_pane = &pane};
    toolkit::run_window(window, nullptr);
    // Any last key but F10 counts as no choice.
    return pane.last_key == key_f10 ? pane.current_item : -1;
}

}  // namespace logreview
