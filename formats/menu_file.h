// Menu files of the menu system, the one description of their syntax every
// program and the demo generator read and write them by. A menu is lines of
// text:
//   "SET T=teacher", "SET C=class"   batch lines (case-blind) that set the
//                                    menu's variables
//   "TITLE:" text                    the title box lines
//   bullet mark text "^" command ... an item: a bullet byte of 0x80 or above,
//                                    a kind mark (":" an item, "~" an empty
//                                    item place, "!" and "|" a user's own),
//                                    then its parts separated by "^"
#pragma once

#include <string>
#include <string_view>

namespace formats {

inline constexpr std::string_view menu_title_prefix = "TITLE:";
inline constexpr std::string_view set_teacher_prefix = "SET T=";
inline constexpr std::string_view set_class_prefix = "SET C=";
inline constexpr char menu_part_separator = '^';
inline constexpr char item_mark = ':';
inline constexpr char slot_mark = '~';
// The last part of an item that the menu system runs: its batch file.
inline constexpr std::string_view menu_batch_part = "%V%G";

enum line_kind : int {
    slot_line = 0,        // high bullet, "~": an empty item place
    item_line = 1,        // high bullet, ":"
    menu_title_line = 2,  // "TITLE:"
    set_t_line = 3,       // "SET T="
    set_c_line = 4,       // "SET C="
    other_line = 5,
};

line_kind classify_line(std::string_view line);

// A user's own menu item: high bullet and "!", ":" or "|" as kind marker.
bool is_user_item(std::string_view line);

// The text of an item line: after its bullet and mark up to the first "^"
// (the rest of the line when there is none); empty for a shorter line.
std::string_view item_text(std::string_view line);

// An item line without its line end: bullet, ":", the text and each
// command part, then "^%V%G".
std::string menu_item_line(char bullet, std::string_view text, std::string_view command);

// A class's entry line in a user's menu after its bullet: ":", the class
// description, "^CD T:\CLASSES\" teacher "\" class, and the COPY of the class
// menu `menu_file` (T.MNU or S.MNU) to the user's batch file, "^%V%G".
std::string class_entry_rest(std::string_view description, std::string_view teacher_id,
                             std::string_view class_id, std::string_view menu_file);

}  // namespace formats
