/*
 * Cuts spaces off a text's end; tabs and line ends stay.
 */
#include "classdesc/text.h"

namespace classdesc {

std::string trim_trailing_blanks(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    // npos means the text is empty or all spaces.
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace classdesc
