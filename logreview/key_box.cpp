#include "logreview/key_box.h"

#include "toolkit/toolkit.h"

namespace logreview {

void show_key_box(const std::string& text, char kind) {
    toolkit::show_message(text.c_str(), text.size(), '$', kind);
    toolkit::wait_key();
    toolkit::remove_message();
}

}  // namespace logreview
