/*
 * Splits text into lines without copying and appends lines to a fixed buffer; both keep their
 * place in the caller's struct between calls.
 */
#include "menuupgrade/menu_text.h"

#include <cstring>

#include "platform/ascii.h"

namespace menuupgrade {

line_status read_line(line_reader& reader, std::string_view* line) {
    if (reader.position >= reader.text.size()) return line_status::end;
    std::size_t end = reader.text.find('\n', reader.position);
    if (end == std::string_view::npos) {
        // Moving to the end makes later calls return `end` as well; *line keeps its old value.
        reader.position = reader.text.size();
        return line_status::end;
    }
    std::size_t start = reader.position;
    reader.position = end + 1;
    *line = reader.text.substr(start, end - start);
    return line->size() > max_line_length ? line_status::too_long : line_status::read;
}

bool write_line(menu_writer& writer, std::string_view line) {
    // Subtracting cannot wrap while length stays within capacity; once `overflow` is set, shorter
    // lines are refused too.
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
