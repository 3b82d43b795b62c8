// Teacher application menus: the template with the teacher's name in its
// title box.
#pragma once

#include <string>
#include <string_view>

namespace menuupgrade {

// The teacher's name as the title shows it, from the teacher directory name
// (a user id in file-name form): SMITH_JO.__ gives SMITH_JO, JONES___.AB
// gives JONES___AB.
std::string display_name(std::string_view directory_name);

// The template with the display name centred in the box of its second title
// line, and a Ctrl-Z after the last byte.
std::string make_application_menu(std::string_view template_text,
                                  std::string_view directory_name);

}  // namespace menuupgrade
