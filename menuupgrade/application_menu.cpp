/*
 * Builds a teacher's application menu by writing the teacher's name into a copy of a template. The
 * second title line is located first, then the box within it, and only the bytes between the two
 * box characters are changed. The text keeps its length apart from the Ctrl-Z added at the end,
 * which is added even when no box was found.
 */
#include "menuupgrade/application_menu.h"

#include "menuupgrade/menu_text.h"

namespace menuupgrade {

namespace {

void trim_underscores(std::string& name) {
    std::size_t first = name.find_first_not_of('_');
    if (first == std::string::npos) {
        name.clear();
        return;
    }
    // The tail goes first, because erasing the head would shift the positions.
    name.erase(name.find_last_not_of('_') + 1);
    name.erase(0, first);
}

// Start and length of the second "TITLE:" line of the text; false when the
// text has no second one.
bool second_title_line(std::string_view text, std::size_t* start, std::size_t* length) {
    line_reader reader{text, 0};
    int seen = 0;
    std::string_view line;
    for (;;) {
        // Noted before read_line moves the reader on, so it is the line's own start.
        std::size_t at = reader.position;
        line_status status = read_line(reader, &line);
        if (status == line_status::end) return false;
        if (classify_line(line) == menu_title_line && ++seen == 2) {
            *start = at;
            *length = line.size();
            return true;
        }
    }
}

}  // namespace

std::string display_name(std::string_view directory_name) {
    std::string name(directory_name);
    trim_underscores(name);
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    } else if (name.size() > 8) {
        // Index 8 is where the dot stands after a full eight-character name: JONES___.AB becomes
        // JONES___AB.
        name.erase(8, 1);
    }
    // Dropping the dot can bare more underscores: JONES___.__ is first cut to JONES___. and then
    // JONES___, and ends as JONES.
    trim_underscores(name);
    return name;
}

std::string make_application_menu(std::string_view template_text,
                                  std::string_view directory_name) {
    std::string menu(template_text);
    std::size_t start = 0;
    std::size_t length = 0;
    if (second_title_line(menu, &start, &length)) {
        std::string_view line = std::string_view(menu).substr(start, length);
        std::size_t open = line.find(box_char);
        std::size_t text_at = open == std::string_view::npos ? open : line.find_first_not_of(' ', open + 1);
        // A box of blanks only is left as it is.
        if (text_at != std::string_view::npos && line[text_at] != box_char) {
            std::size_t close = line.find(box_char, open + 1);
            if (close != std::string_view::npos) {
                std::string name = display_name(directory_name);
                std::size_t width = close - open - 1;
                // The old text is blanked even when the name turns out too wide to be put in.
                menu.replace(start + open + 1, width, width, ' ');
                if (name.size() <= width) {
                    // An odd blank goes to the left: a name of 8 in a width of 9 starts at offset
                    // (9 - 8 + 1) / 2 = 1.
                    menu.replace(start + open + 1 + (width - name.size() + 1) / 2, name.size(),
                                 name);
                }
            }
        }
    }
    menu += '\x1A';
    return menu;
}

}  // namespace menuupgrade
