// The state of one window run and the turn of one pane in it; internal to
// the list run.
#pragma once

#include "toolkit/keyboard.h"
#include "toolkit/list.h"

namespace toolkit {

struct help_record;

// Inside a pane a key is its character code, or minus its scan code for an
// extended key.
constexpr int list_key(key_value key) {
    return key_char(key) != 0 ? key_char(key) : -key_scan(key);
}

// Room for 77 typed characters of the type-ahead search.
constexpr int search_capacity = 77;

struct list_run {
    bool switch_panes;        // Left and Right move between two panes
    const help_record* help;  // the window's help, for F1
    char search_text[search_capacity + 1];
    int search_length;
};

// Gives the keyboard to the pane until a key ends its turn: an exit key, or
// Left or Right when they switch panes. Returns the key in list form.
int run_pane(list_pane& pane, list_run& run);

}  // namespace toolkit
