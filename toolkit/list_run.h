// The state of one window run and the turn of one pane in it; internal to
// the list run.
#pragma once

#include "toolkit/list.h"

struct help_record;

// Scan codes of the keys a pane acts on; inside a pane a key is its
// character code, or minus its scan code for an extended key.
enum list_scan : int {
    list_key_f1 = 0x3B,
    list_key_home = 0x47,
    list_key_up = 0x48,
    list_key_pgup = 0x49,
    list_key_left = 0x4B,
    list_key_right = 0x4D,
    list_key_end = 0x4F,
    list_key_down = 0x50,
    list_key_pgdn = 0x51,
    list_key_ins = 0x52,
    list_key_del = 0x53,
    list_key_ctrl_end = 0x75,
    list_key_ctrl_home = 0x77,
};

// Room for 77 typed characters of the type-ahead search.
constexpr int search_capacity = 77;

struct list_run {
    bool switch_panes;        // Left and Right move between two panes
    const help_record* help;  // the window's help, for F1
    char search_text[search_capacity + 1];
    int search_length;
};

// Whether a code (1..255) is in a zero-terminated key set; 0 never is.
bool in_key_set(const char* set, int code);

// Gives the keyboard to the pane until a key ends its turn: an exit key, or
// Left or Right when they switch panes. Returns the key in list form.
int run_pane(list_pane& pane, list_run& run);
