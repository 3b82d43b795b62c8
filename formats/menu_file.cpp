/*
 * Recognises the kinds of line in a menu file by their opening characters, cuts out an item's text
 * and builds new item lines. Parts of a line are divided by menu_part_separator, and both built
 * forms end with menu_batch_part.
 */
#include "formats/menu_file.h"

#include "platform/ascii.h"

namespace formats {
namespace {

// The cast matters where char is signed: a byte of 0x80 or more would compare as negative. The
// size check lets callers read line[1].
bool high_bullet(std::string_view line) { return line.size() >= 2 && static_cast<unsigned char>(line[0]) >= 0x80; }

std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view p : parts) text += p;
    return text;
}

}  // namespace

line_kind classify_line(std::string_view line) {
    if (high_bullet(line) && line[1] == slot_mark) return slot_line;
    if (high_bullet(line) && line[1] == item_mark) return item_line;
    if (line.starts_with(menu_title_prefix)) return menu_title_line;
    // Batch commands are case-blind, so "set t=" sets the variable too.
    if (platform::starts_blind(line, set_teacher_prefix)) return set_t_line;
    if (platform::starts_blind(line, set_class_prefix)) return set_c_line;
    return other_line;
}

bool is_user_item(std::string_view line) {
    return high_bullet(line) && (line[1] == '!' || line[1] == item_mark || line[1] == '|');
}

std::string_view item_text(std::string_view line) {
    if (line.size() <= 2) return {};
    const std::size_t caret = line.find(menu_part_separator, 2);
    // The caret is counted from the start of the line: at 7, the text is the 5 characters from 2
    // to 6. The view points into the caller's line.
    return line.substr(2, caret == std::string_view::npos ? std::string_view::npos : caret - 2);
}

std::string menu_item_line(char bullet, std::string_view text, std::string_view command) {
    const char head[] = {bullet, item_mark, '\0'};
    const char separator[] = {menu_part_separator, '\0'};
    // Text that contains the separator would be cut there by item_text.
    return joined({head, text, separator, command, separator, menu_batch_part});
}

std::string class_entry_rest(std::string_view description, std::string_view teacher_id,
                             std::string_view class_id, std::string_view menu_file) {
    return joined({":", description, "^CD T:\\CLASSES\\", teacher_id, "\\", class_id, "^COPY T:", menu_file,
                   " %V%G.BAT >NUL^", menu_batch_part});
}

}  // namespace formats
