// Menus of the report program as forms: a column of choice fields, each its
// own only alternative, so that the field the form ends on is the choice.
#pragma once

#include <cstdint>

#include "platform/keys.h"
#include "toolkit/form.h"

namespace logreview {

// Makes the field an item at (row, column) showing `width` characters of
// text, nothing to be typed, its own alternative on Left and Right.
void set_menu_item(toolkit::form_field& item, int row, int column, int width, char* text,
                   const char* help_file);

// Chains count fields into a form. With stop_at_ends the first field is its
// own previous and the last its own next field, so Up and Down stop there;
// otherwise they come round.
void chain_fields(toolkit::form_field* fields, int count, bool stop_at_ends);

// Runs the menu from its first item until Enter, Esc or F10, with blank
// markers; fallback_help is shown when an item's help file cannot be read.
// Returns the ending key and sets choice to the item (1-based).
int run_menu(toolkit::form_field* items, int& choice, const char* fallback_help);

// The keys that end the forms of the program: Enter, Esc and F10.
inline constexpr auto form_exit_chars = platform::char_keys<platform::key_enter, platform::key_esc>;
inline constexpr auto form_exit_scans = platform::scan_keys<platform::key_f10>;

}  // namespace logreview
