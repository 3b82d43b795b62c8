/*
 * Compares strings with letter case folded and cuts trailing blanks; whole-string equality rests
 * on the limited comparison.
 */
#include "classdesc/text.h"

#include "platform/ascii.h"

namespace classdesc {

bool same_text(const std::string& a, const std::string& b) {
    return a.size() == b.size() && compare_text(a, b, a.size()) == 0;
}

int compare_text(const std::string& a, const std::string& b, std::size_t limit) {
    for (std::size_t i = 0; i < limit; ++i) {
        // A position past the end counts as 0, so a shorter text sorts first: "ART" against "art1"
        // gives 0 - '1', below zero.
        const int ca = i < a.size() ? static_cast<unsigned char>(platform::ascii_upper(a[i])) : 0;
        const int cb = i < b.size() ? static_cast<unsigned char>(platform::ascii_upper(b[i])) : 0;
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
    return 0;
}

std::string trim_trailing_blanks(const std::string& text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace classdesc
