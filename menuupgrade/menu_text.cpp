#include "menuupgrade/menu_text.h"

#include <cstring>

#include "platform/ascii.h"

namespace menuupgrade {

namespace {

bool high_bullet(std::string_view line) {
    return line.size() >= 2 && static_cast<unsigned char>(line[0]) >= 0x80;
}

}  // namespace

line_kind classify_line(std::string_view line) {
    if (high_bullet(line) && line[1] == '~') return slot_line;
    if (high_bullet(line) && line[1] == ':') return item_line;
    if (line.starts_with("TITLE:")) return menu_title_line;
    // Batch commands are case-blind, so "set t=" sets the variable too.
    if (platform::starts_blind(line, "SET T=")) return set_t_line;
    if (platform::starts_blind(line, "SET C=")) return set_c_line;
    return other_line;
}

bool is_user_item(std::string_view line) {
    return high_bullet(line) && (line[1] == '!' || line[1] == ':' || line[1] == '|');
}

line_status read_line(line_reader& reader, std::string_view* line) {
    if (reader.position >= reader.text.size()) return line_status::end;
    std::size_t end = reader.text.find('\n', reader.position);
    if (end == std::string_view::npos) {
        reader.position = reader.text.size();
        return line_status::end;
    }
    std::size_t start = reader.position;
    reader.position = end + 1;
    *line = reader.text.substr(start, end - start);
    return line->size() > max_line_length ? line_status::too_long : line_status::read;
}

bool write_line(menu_writer& writer, std::string_view line) {
    if (writer.overflow || writer.capacity - writer.length < line.size() + 1) {
        writer.overflow = true;
        return false;
    }
    if (!line.empty()) std::memcpy(writer.data + writer.length, line.data(), line.size());
    writer.length += line.size();
    writer.data[writer.length++] = '\n';
    return true;
}

}  // namespace menuupgrade
