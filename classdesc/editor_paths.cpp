/*
 * Checks that a teacher id is a single file name of the 8.3 form, since editor_paths joins it
 * unchanged into directory and file paths.
 */
#include "classdesc/editor_paths.h"

namespace classdesc {

bool is_teacher_id(const std::string& id) {
    if (id.empty() || id.find_first_of("\\/:") != std::string::npos ||
        id.find("..") != std::string::npos) {
        return false;
    }
    for (unsigned char c : id) {
        if (c < 0x21 ||
            std::string("\"*+,;<=>?[]|").find(static_cast<char>(c)) != std::string::npos) {
            return false;
        }
    }
    const std::size_t dot = id.find('.');
    if (dot == std::string::npos) {
        return id.size() <= 8;
    }
    // "SMITH___.__" passes with 8 characters before the dot and 2 after it; ".AB" fails because
    // its dot is at 0.
    return dot >= 1 && dot <= 8 && id.size() - dot - 1 <= 3 &&
           id.find('.', dot + 1) == std::string::npos;
}

}  // namespace classdesc
