// Fuzz target: upgrade_menu over arbitrary templates and old menus. The
// input is split at the first two NUL bytes into template 1, template 2 and
// the old menu; its first byte picks the menu kind.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "menuupgrade/application_menu.h"
#include "menuupgrade/upgrade_menu.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace menuupgrade;
    if (size == 0) return 0;
    int kind = data[0] % 8;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t first_end = input.find('\0');
    std::string_view tmpl1 = input.substr(0, first_end);
    std::string_view rest = first_end == input.npos ? "" : input.substr(first_end + 1);
    std::size_t second_end = rest.find('\0');
    std::string_view tmpl2 = rest.substr(0, second_end);
    std::string_view old = second_end == rest.npos ? "" : rest.substr(second_end + 1);
    auto cap = [](std::string_view text) { return text.substr(0, menu_buffer_size); };

    std::array<char, menu_buffer_size> buffer;
    menu_writer out{buffer.data(), buffer.size()};
    int result = build_upgraded_menu(kind, {cap(tmpl1), cap(tmpl2)}, cap(old), out);
    if (out.length > buffer.size()) std::abort();
    if (result != upgrade_done && result != upgrade_failed && result != template_damaged &&
        result != too_many_items) {
        std::abort();
    }
    std::string menu = make_application_menu(cap(tmpl1), old.substr(0, 12));
    if (menu.size() != cap(tmpl1).size() + 1) std::abort();
    return 0;
}
