#include "logreview/line_window.h"

#include <algorithm>

#include "platform/dos_files.h"

namespace logreview {

namespace {

constexpr long line_read_size = 134;  // the longest line with its CR LF, and one byte
constexpr int middle_first = head_slots;     // 75
constexpr int middle_last = tail_first - 1;  // 324
constexpr int run_low = 101;   // the lowest slot a slide reads into
constexpr int run_high = 298;  // the highest

struct line_read {
    bool got = false;
    std::string text;
    long start = 0;
    long end = 0;
};

constexpr long cache_size = 16384;  // more than a slide's hundred lines

// Copies `count` bytes from offset `at` (all inside the file) out of the
// cache, reading the piece of the file around them first when they are not
// in it: from `at` on when reading forward, up to `at` + `count` backward.
int read_at(line_window& w, long at, char* buffer, long count, bool backward) {
    const long cached_end = w.cache_start + static_cast<long>(w.cache.size());
    if (at < w.cache_start || at + count > cached_end) {
        long from = backward ? std::max(0L, at + count - cache_size) : at;
        const long length = std::min(cache_size, w.size - from);
        w.cache.resize(static_cast<std::size_t>(length));
        w.cache_start = from;
        long ignored = 0;
        std::size_t got = 0;
        if (platform::dos_seek(w.handle, from, platform::seek_set, &ignored) != 0 ||
            platform::dos_read(w.handle, w.cache.data(), w.cache.size(), &got) != 0) {
            w.cache.clear();
            w.read_failed = true;
            return 0;
        }
        w.cache.resize(got);
        if (at + count > from + static_cast<long>(got)) count = std::max(0L, from + static_cast<long>(got) - at);
    }
    std::copy_n(w.cache.data() + (at - w.cache_start), count, buffer);
    return static_cast<int>(count);
}

std::string without_line_end(const char* bytes, int length) {
    while (length > 0 && (bytes[length - 1] == '\n' || bytes[length - 1] == '\r')) --length;
    return std::string(bytes, static_cast<std::size_t>(length));
}

// The line that starts at `at`.
line_read read_forward(line_window& w, long at) {
    line_read line;
    if (at >= w.size) return line;
    char buffer[line_read_size];
    const int n = read_at(w, at, buffer, std::min(line_read_size, w.size - at), false);
    if (n <= 0) return line;
    int length = n;
    for (int i = 0; i < n; ++i) {
        if (buffer[i] == '\n') {
            length = i + 1;
            break;
        }
    }
    line.got = true;
    line.text = without_line_end(buffer, length);
    line.start = at;
    line.end = at + length;
    return line;
}

// The line that ends just before `at`.
line_read read_backward(line_window& w, long at) {
    line_read line;
    if (at <= 0) return line;
    const long from = std::max(0L, at - line_read_size);
    char buffer[line_read_size];
    const int n = read_at(w, from, buffer, at - from, true);
    if (n <= 0) return line;
    int begin = 0;
    for (int i = n - 2; i >= 0; --i) {
        if (buffer[i] == '\n') {
            begin = i + 1;
            break;
        }
    }
    line.got = true;
    line.text = without_line_end(buffer + begin, n - begin);
    line.start = from + begin;
    line.end = at;
    return line;
}

void put(line_window& w, int slot, line_read&& line) {
    const auto s = static_cast<std::size_t>(slot);
    w.text[s] = std::move(line.text);
    w.start[s] = line.start;
    w.end[s] = line.end;
    w.held[s] = true;
    w.items[s] = w.text[s].c_str();
}

void release(line_window& w, int from, int to) {
    for (int slot = from; slot <= to; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        w.held[s] = false;
        w.items[s] = nullptr;
        w.text[s].clear();
        w.text[s].shrink_to_fit();
    }
}

// Moves the slots from..to by `shift` places (either way) with their lines
// and offsets; the places left behind are emptied.
void move_run(line_window& w, int from, int to, int shift) {
    if (shift == 0 || from > to) return;
    std::array<line_read, window_slots> moved;
    for (int slot = from; slot <= to; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        moved[s] = {w.held[s], std::move(w.text[s]), w.start[s], w.end[s]};
    }
    release(w, from, to);
    for (int slot = from; slot <= to; ++slot) {
        auto& line = moved[static_cast<std::size_t>(slot)];
        if (line.got) put(w, slot + shift, std::move(line));
    }
}

// Fills slots from `slot` upward to `last` with the lines from offset `at`,
// never reaching the tail's first line. Returns the last slot filled (slot - 1
// when none) and whether the reading met the tail.
int fill_forward(line_window& w, long at, int slot, int last, bool* met_tail) {
    const long tail = w.start[tail_first];
    *met_tail = false;
    int filled = slot - 1;
    for (; slot <= last; ++slot) {
        if (at >= tail) {
            *met_tail = true;
            break;
        }
        line_read line = read_forward(w, at);
        if (!line.got) break;
        at = line.end;
        put(w, slot, std::move(line));
        filled = slot;
    }
    if (at >= tail) *met_tail = true;
    return filled;
}

// Fills slots from `slot` downward to `first` with the lines that end before
// offset `at`, never reaching the head's last line. Returns the lowest slot
// filled (slot + 1 when none) and whether the reading met the head.
int fill_backward(line_window& w, long at, int slot, int first, bool* met_head) {
    const long head = w.end[head_slots - 1];
    *met_head = false;
    int filled = slot + 1;
    for (; slot >= first; --slot) {
        if (at <= head) {
            *met_head = true;
            break;
        }
        line_read line = read_backward(w, at);
        if (!line.got) break;
        at = line.start;
        put(w, slot, std::move(line));
        filled = slot;
    }
    if (at <= head) *met_head = true;
    return filled;
}

int first_held(const line_window& w) {
    for (int slot = middle_first; slot <= middle_last; ++slot)
        if (w.held[static_cast<std::size_t>(slot)]) return slot;
    return -1;
}

int last_held(const line_window& w) {
    for (int slot = middle_last; slot >= middle_first; --slot)
        if (w.held[static_cast<std::size_t>(slot)]) return slot;
    return -1;
}

// The run reached the tail's first line: it moves up to end just before the
// tail, the view with it, and the gap it leaves below is filled backward.
void join_tail(line_window& w, int& top_item) {
    const int low = first_held(w), high = last_held(w);
    if (high < 0) return;
    const int shift = middle_last - high;
    move_run(w, low, high, shift);
    top_item += shift;
    w.state = 2;
    bool met_head = false;
    fill_backward(w, w.start[static_cast<std::size_t>(low + shift)], low + shift - 1, run_low, &met_head);
    w.state = 1;
}

// The run reached the head's last line: it moves down to begin just after
// the head, and the gap it leaves above is filled forward.
void join_head(line_window& w, int& top_item) {
    const int low = first_held(w), high = last_held(w);
    if (low < 0) return;
    const int shift = middle_first - low;
    move_run(w, low, high, shift);
    top_item += shift;
    w.state = 4;
    bool met_tail = false;
    fill_forward(w, w.end[static_cast<std::size_t>(high + shift)], high + shift + 1, run_high, &met_tail);
    w.state = 1;
}

void restore_ends(line_window& w) {
    put(w, 0, {true, w.first_line, w.first_start, w.first_end});
    put(w, window_slots - 1, {true, w.last_line, w.last_start, w.last_end});
}

void load_middle(line_window& w, int first, int& top_item) {
    release(w, middle_first, middle_last);
    bool met = false;
    if (first <= 200) {
        fill_forward(w, w.end[head_slots - 1], middle_first, run_high, &met);
        if (met) join_tail(w, top_item);
    } else {
        fill_backward(w, w.start[tail_first], middle_last, run_low, &met);
        if (met) join_head(w, top_item);
    }
    // Emptied, so that reaching either end of the list brings back the
    // plain head and tail.
    release(w, 0, 0);
    release(w, window_slots - 1, window_slots - 1);
    w.state = 1;
}

void slide_forward(line_window& w, int& top_item) {
    const int low = first_held(w), high = last_held(w);
    if (high < 0) return;
    int keep_from = std::max(low, 200);
    if (keep_from > high) keep_from = high;  // a short run: keep its last line
    const int shift = std::min(slide_slots, keep_from - run_low);
    if (low < keep_from) release(w, low, keep_from - 1);
    move_run(w, keep_from, high, -shift);
    top_item -= shift;
    const int last = high - shift;
    bool met_tail = false;
    fill_forward(w, w.end[static_cast<std::size_t>(last)], last + 1, run_high, &met_tail);
    if (met_tail) join_tail(w, top_item);
}

void slide_backward(line_window& w, int& top_item) {
    const int low = first_held(w), high = last_held(w);
    if (low < 0) return;
    int keep_to = std::min(high, 199);
    if (keep_to < low) keep_to = low;
    const int shift = std::min(slide_slots, run_high - keep_to);
    if (keep_to < high) release(w, keep_to + 1, high);
    move_run(w, low, keep_to, shift);
    top_item += shift;
    const int first = low + shift;
    bool met_head = false;
    fill_backward(w, w.start[static_cast<std::size_t>(first)], first - 1, run_low, &met_head);
    if (met_head) join_head(w, top_item);
}

}  // namespace

bool open_line_window(line_window& w, int handle) {
    w.handle = handle;
    long length = 0;
    platform::dos_file_length(handle, &length);
    w.size = length;
    w.read_failed = false;
    w.whole = false;
    w.cache.clear();
    w.cache_start = 0;
    w.state = 0;
    release(w, 0, window_slots - 1);
    // The head, and as many lines more as make a small file whole.
    long at = 0;
    int lines = 0;
    for (; lines < window_slots; ++lines) {
        line_read line = read_forward(w, at);
        if (!line.got) break;
        at = line.end;
        put(w, lines, std::move(line));
    }
    if (lines < window_slots || at >= w.size) {
        w.whole = true;
        w.count = lines;
        return !w.read_failed;
    }
    w.count = window_slots;
    release(w, head_slots, window_slots - 1);
    at = w.size;
    for (int slot = window_slots - 1; slot >= tail_first; --slot) {
        line_read line = read_backward(w, at);
        if (!line.got) break;
        at = line.start;
        put(w, slot, std::move(line));
    }
    w.first_line = w.text[0];
    w.first_start = w.start[0];
    w.first_end = w.end[0];
    w.last_line = w.text[window_slots - 1];
    w.last_start = w.start[window_slots - 1];
    w.last_end = w.end[window_slots - 1];
    return !w.read_failed;
}

void supply_lines(line_window& w, int first, int last, int& top_item) {
    // Nothing to supply in a file loaded whole; after a failed read the
    // slots stay as they are rather than slide on every row.
    if (w.whole || w.read_failed) return;
    if (first == 0 || last >= window_slots - 1) {
        restore_ends(w);
        release(w, middle_first, middle_last);
        w.state = 0;
        return;
    }
    if (w.state == 0) {
        load_middle(w, first, top_item);
    } else if (first >= 200) {
        slide_forward(w, top_item);
    } else {
        slide_backward(w, top_item);
    }
}

}  // namespace logreview
