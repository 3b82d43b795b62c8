// Fuzz target: a papersize file's text, and its first line also taken as a
// locale name. Whatever the bytes, a paper found is one of the table's
// (named, of a positive size), and a locale with a territory always gives
// one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/paper_size.h"

namespace {

void check(const std::optional<platform::paper_size>& paper) {
    if (paper && (paper->name == nullptr || !(paper->width > 0) || !(paper->height > 0))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check(platform::paper_named_in(text));
    const std::string_view locale = text.substr(0, text.find('\n'));
    const std::optional<platform::paper_size> paper = platform::locale_paper(locale);
    check(paper);
    const std::size_t underscore = locale.find('_');
    const bool territory = underscore != std::string_view::npos && underscore + 1 < locale.size() &&
                           locale[underscore + 1] != '.' && locale[underscore + 1] != '@';
    if (territory != paper.has_value()) std::abort();
    return 0;
}
