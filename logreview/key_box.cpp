/*
 * Shows a message over the program's work area, blocks until one key arrives, then removes it.
 */
#include "logreview/key_box.h"

#include "logreview/work_area.h"
#include "toolkit/toolkit.h"

namespace logreview {

void show_key_box(const std::string& text, char kind) {
    toolkit::show_message(text.c_str(), text.size(), '$', kind, program_work_area);
    toolkit::wait_key();
    toolkit::remove_message();
}

}  // namespace logreview
