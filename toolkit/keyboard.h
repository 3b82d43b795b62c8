// The keyboard: key waits that answer Ctrl-Break, and the break handling.
#pragma once

#include "platform/keys.h"

namespace toolkit {

// Key values as wait_key delivers them, with their names.
using platform::key_value;
using enum platform::key_value;
using platform::char_keys;
using platform::in_key_set;
using platform::key_char;
using platform::key_scan;
using platform::scan_key;
using platform::scan_keys;

int poll_key();
int wait_key();
int wait_key_keypad();
void flush_keys();

// A Ctrl-Break seen since the last check stops the program, unless breaks
// are ignored.
void check_break();
void ignore_break();

}  // namespace toolkit
