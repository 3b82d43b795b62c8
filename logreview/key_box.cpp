#include "logreview/key_box.h"

#include "toolkit/toolkit.h"

namespace logreview {

void show_key_box(const std::string& text, char kind) {
    toolkit::show_message(text.c_str(), text.size(), '$', kind);
    toolkit::wait_key();
    toolkit::remove_message();
}

void show_naming_box(const std::string& before, const std::string& name, const std::string& after,
                     char kind) {
    char escape = '$';
    for (char candidate : {'$', '^', '~', '|', '#', '`'}) {
        escape = candidate;
        if (name.find(candidate) == std::string::npos) break;
    }
    std::string text = before + '\x01' + after;
    for (char& c : text) {
        if (c == '$') c = escape;
    }
    text.replace(text.find('\x01'), 1, name);
    toolkit::show_message(text.c_str(), text.size(), escape, kind);
    toolkit::wait_key();
    toolkit::remove_message();
}

void show_unreadable_log_box(const std::string& display_name) {
    show_naming_box("Log file for ", display_name, " could not be read.$b[Esc]=Continue$b", 'W');
}

}  // namespace logreview
