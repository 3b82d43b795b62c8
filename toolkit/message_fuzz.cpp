// Lays out and draws arbitrary message texts: the markup reader must stay
// inside the text it was given and inside the work_area's line records.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "toolkit/display.h"
#include "toolkit/message.h"
#include "toolkit/message_layout.h"

using namespace toolkit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    char escape = static_cast<char>(data[0]);
    char kind = static_cast<char>(data[1]);
    // A copy of exactly the text, so that reading past it is caught.
    std::size_t length = size - 2;
    auto text = std::make_unique<char[]>(length);
    std::memcpy(text.get(), data + 2, length);
    auto work_area = std::make_unique<std::uint8_t[]>(work_area_size);
    message_layout layout = layout_message(text.get(), length, escape, work_area.get());
    if (layout.line_count > 23 || layout.box_width > 72) {
        __builtin_trap();
    }
    toolkit::the_display().message_anchor = {data[0] % 81, data[1] % 26,
                                             {"NSEW"[data[0] % 4], 0, 0}};
    show_message(text.get(), length, escape, kind);
    remove_message();
    return 0;
}
