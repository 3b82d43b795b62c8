// Browsing a report file too large to read back whole through 400 line
// slots: the first 75 lines of the file stay in slots 0 to 74, the last 75
// in slots 325 to 399, and between them a run of consecutive lines follows
// the scrolling, read from the file a hundred lines at a time. Each slot
// keeps its line together with the line's file offsets; no line is ever held
// in two slots, and a slide moves the view with the lines, so the page shows
// the same lines before and after it.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace logreview {

constexpr int window_slots = 400;
constexpr int head_slots = 75;     // slots 0..74
constexpr int tail_first = 325;    // slots 325..399
constexpr int slide_slots = 99;

struct line_window {
    int handle = 0;
    long size = 0;
    // 0: head and tail only; 1: a middle run is loaded. (2 and 4, a gap left
    // by a slide to be filled backward or forward, last only within one
    // supply.)
    int state = 0;
    int count = 0;  // list positions: 400, or the lines of a file that has fewer
    bool whole = false;  // the file had no more lines than slots: all loaded
    bool read_failed = false;

    std::array<std::string, window_slots> text;
    std::array<bool, window_slots> held{};
    std::array<long, window_slots> start{};  // file offset of the slot's line
    std::array<long, window_slots> end{};    // file offset just after its line feed
    std::array<const char*, window_slots> items{};  // what the list shows

    // The piece of the file read last: a slide reads its hundred lines from
    // it instead of asking the file for each.
    std::vector<char> cache;
    long cache_start = 0;

    // The first and last lines, kept while slots 0 and 399 are emptied.
    std::string first_line, last_line;
    long first_start = 0, first_end = 0, last_start = 0, last_end = 0;
};

// Loads the head and the tail from the open report file. A file of fewer
// than 400 lines is loaded whole (count is then its number of lines). Returns
// false when a read failed.
bool open_line_window(line_window& window, int handle);

// The list's supplier: positions first..last of the page being drawn hold no
// line. Fills slots and moves `top_item` along with any slide.
void supply_lines(line_window& window, int first, int last, int& top_item);

}  // namespace logreview
