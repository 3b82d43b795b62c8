// Menu texts for the tests, written readably: '%' stands for the box
// character BAh, '&' for a slot bullet (AFh) and '$' for an item bullet (FEh).
#pragma once

#include <string>
#include <string_view>

#include "menuupgrade/menu_text.h"

namespace menuupgrade::test {

inline std::string menu_text(std::string_view readable) {
    std::string text(readable);
    for (char& c : text) {
        if (c == '%') c = box_char;
        if (c == '&') c = '\xAF';
        if (c == '$') c = '\xFE';
    }
    return text;
}

inline std::string readable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        if (c == box_char) c = '%';
        if (c == '\xAF') c = '&';
        if (c == '\xFE') c = '$';
    }
    return shown;
}

}  // namespace menuupgrade::test
