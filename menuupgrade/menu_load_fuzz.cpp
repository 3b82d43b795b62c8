// Fuzz target: a menu file of any bytes, loaded the way the menu upgrade
// loads menus and templates (a file read in text mode into the fixed
// buffer), then read line by line with each line's kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "menuupgrade/menu_files.h"
#include "menuupgrade/menu_text.h"
#include "platform/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace menuupgrade;
    const std::string path = (platform::fuzz::scratch_dir() / "MENU.MNU").string();
    if (!platform::fuzz::write_file(path, data, size)) std::abort();
    static menu_buffer buffer;
    std::string_view text;
    if (!load_menu_text(path, buffer, &text)) return 0;
    if (text.size() > buffer.size() || text.size() > size) std::abort();
    line_reader reader{text};
    std::string_view line;
    for (line_status s; (s = read_line(reader, &line)) != line_status::end;) {
        if (reader.position > text.size()) std::abort();
        if (s == line_status::read && line.size() > max_line_length) std::abort();
        const line_kind kind = classify_line(line);
        if (kind < slot_line || kind > other_line) std::abort();
        (void)is_user_item(line);
        if (line.size() > 2 && find_blind(text, 0, line.substr(1, 2)) == std::string_view::npos) std::abort();
    }
    return 0;
}
