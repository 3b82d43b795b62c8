// The texts that carry a class description besides the class index: the
// class's entry line in a user's menu file, the title line of the class's
// menus, the head of the class item file, and where the roster says each
// student's menu file is. Pure text steps over file contents.
#pragma once

#include <cstddef>
#include <string>

namespace classdesc {

// The menu text of an entry line: from its third character up to the
// first "^", at most 38 characters.
std::string entry_menu_text(const std::string& line);

// The class's entry line after its key character: ":", the description,
// "^CD T:\CLASSES\" teacher "\" class, and the COPY of the teacher's or
// the students' class menu, "^%V%G".
std::string entry_line_rest(const std::string& description, const std::string& teacher_id,
                            const std::string& class_id, bool teacher);

// The menu file with the first line whose menu text equals the old
// description (letter case ignored) replaced by its key character and
// `new_rest`. Lines end at a carriage return or line feed; empty lines are
// dropped and every line is written with a carriage return and line feed.
std::string rewrite_entry_lines(const std::string& content, const std::string& old_description,
                                const std::string& new_rest);

// A class menu with the old description in its title line blanked and the
// new one written centred into the line of the first "TITLE:" + BAh marker
// (letter case ignored) that the old description follows. The length never
// changes; without such a marker the content stays as it is.
std::string rewrite_title(const std::string& content, const std::string& old_description,
                          const std::string& new_description);

// The class item file with the new description: its two leading bytes,
// the description, "^" and the rest after the old description's "^"
// (nothing when it had none).
std::string item_file_with(const std::string& content, const std::string& new_description);

// The description the class list shows: the first 1000 bytes, the last of
// them read as "^", the text from offset 2 up to the first "^", at most 49
// characters.
std::string class_list_description(const std::string& content);
constexpr std::size_t item_read_limit = 1000;
constexpr std::size_t list_description_limit = 49;

// Whether a rewrite target is the teacher's menu batch file: its
// four-character extension is ".bat", letter case ignored.
bool is_batch_target(const std::string& path);

// Whether a path names a user's menu file: its name has an extension, and
// that ends in "#" ("\STUDENTS\MENUS\DOEA____.__#").
bool is_user_menu_name(const std::string& path);

}  // namespace classdesc
