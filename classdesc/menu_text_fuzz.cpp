// Fuzz target: the text steps of a description change over arbitrary file
// contents. The input is split at its first two NUL bytes into the old
// description, the new one and the file content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "classdesc/menu_text.h"
#include "formats/class_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace classdesc;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('\0');
    const std::size_t second = first == std::string::npos ? first : input.find('\0', first + 1);
    const std::string old_description = input.substr(0, std::min<std::size_t>(first, 49));
    const std::string new_description =
        first == std::string::npos
            ? ""
            : input.substr(first + 1, std::min<std::size_t>(second - first - 1, 38));
    const std::string content = second == std::string::npos ? input : input.substr(second + 1);
    // Descriptions come from the form: printable, never a line end; a
    // change always has an old description.
    for (const std::string* d : {&old_description, &new_description}) {
        for (unsigned char c : *d) {
            if (c < 0x20 || c > 0x7F) return 0;
        }
    }
    if (old_description.empty()) return 0;

    if (rewrite_title(content, old_description, new_description).size() != content.size())
        std::abort();
    const std::string menu = rewrite_entry_lines(
        content, old_description, entry_line_rest(new_description, "SMITH___.__", "TOVSCI", false));
    if (menu.find("\r\n\r\n") != std::string::npos ||
        (!menu.empty() && menu.rfind("\r\n") != menu.size() - 2)) {
        std::abort();
    }
    if (class_list_description(content).size() > list_description_limit) std::abort();
    const std::string item = item_file_with(content, new_description);
    if (item.size() < new_description.size() + 1) std::abort();
    const auto records = formats::read_index_records(data, size);
    if (records.size() != (size + formats::index_record_size - 1) / formats::index_record_size)
        std::abort();
    return 0;
}
