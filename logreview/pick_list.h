// The one pick-list screen of the program, unit and lesson levels: a
// full-screen window with one list pane, left with F10 on an item or Esc.
#pragma once

#include <string>
#include <vector>

namespace logreview {

struct pick_list_texts {
    std::string window_title;
    std::string subtitle;
    std::string heading;    // "Programs Run", "Units Run" or "Lessons Run"
    const char* help_file;  // shown on F1, "$" markup
};

// Returns the number of the chosen item (from 0), or -1 after Esc. The item
// `first` is highlighted at the start; from the 19th item on it stands on the
// list's 18th row.
int pick_from_list(const std::vector<std::string>& items, int first, const pick_list_texts& texts);

}  // namespace logreview
