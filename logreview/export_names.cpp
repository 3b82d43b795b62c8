/*
 * Cleans text into a file name part one character at a time and hands out names that are distinct
 * within one folder.
 */
#include "logreview/export_names.h"

#include "platform/dos_names.h"

namespace logreview {

std::string file_name_part(const std::string& text) {
    std::string part;
    for (char c : text) {
        // The "~" goes too, so a cleaned text cannot equal a name that take made with a suffix.
        part += platform::dos_name_error(std::string(1, c)) == 0 && c != '.' && c != '~' ? c : '_';
    }
    return part.empty() ? "_" : part;
}

std::string folder_names::take(const std::string& stem) {
    std::string name = stem;
    for (int n = 2; taken_.count(name) != 0; ++n) name = stem + "~" + std::to_string(n);
    taken_.insert(name);
    return name;
}

}  // namespace logreview
