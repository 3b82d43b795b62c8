/*
 * Puts up a message box, blocks until a key is pressed and then takes the box away; the key itself
 * is not reported to the caller.
 */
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
    const char escape = toolkit::markup_escape(name);
    std::string text = before;
    text += name;
    text += after;
    // The markup of the texts around the name in the escape chosen.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Positions inside the name are skipped, so a "$" there stays plain text. With the name
        // "A$B" and "~" as the escape, a following "$b" becomes "~b" while the name is unchanged.
        if (text[i] == '$' && (i < before.size() || i >= before.size() + name.size())) text[i] = escape;
    }
    toolkit::show_message(text.c_str(), text.size(), escape, kind);
    toolkit::wait_key();
    toolkit::remove_message();
}

void show_unreadable_log_box(const std::string& display_name) {
    show_naming_box("Log file for ", display_name, " could not be read.$b[Esc]=Continue$b", 'W');
}

void show_damaged_report_box(const std::string& display_name) {
    show_key_box("The log file for " + display_name + " is damaged. Please delete this file.$b[Esc]=Continue$b", 'W');
}

}  // namespace logreview
