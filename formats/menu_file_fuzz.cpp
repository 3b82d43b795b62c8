// Fuzz target: the line kinds and the item text of any menu line. A line
// has one kind; an item or empty place has a high bullet; the item text is
// the line's own bytes after the bullet and mark, up to its first "^"; an
// item line written and read again gives its text back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/menu_file.h"
#include "platform/ascii.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace formats;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const line_kind kind = classify_line(line);
    const bool bulleted = size >= 2 && data[0] >= 0x80;
    if ((kind == slot_line || kind == item_line) && !bulleted) std::abort();
    if (kind == menu_title_line && !line.starts_with(menu_title_prefix)) std::abort();
    if (kind == set_t_line && !platform::starts_blind(line, set_teacher_prefix)) std::abort();
    if (kind == item_line && !is_user_item(line)) std::abort();
    const std::string_view text = item_text(line);
    if (size <= 2 ? !text.empty() : text.data() != line.data() + 2) std::abort();
    if (text.find(menu_part_separator) != std::string_view::npos) std::abort();
    if (size > 2 && text.size() + 2 < size && line[2 + text.size()] != menu_part_separator) std::abort();
    const std::string written = menu_item_line('\xB1', text, "X");
    if (classify_line(written) != item_line || item_text(written) != text) std::abort();
    return 0;
}
