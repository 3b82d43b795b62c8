// The paper a report file is laid out for, taken as the print system takes
// it: the paper named in /etc/papersize (or in the file PAPERCONF names)
// when that names one, else the paper of the locale's LC_PAPER category
// (Letter for the countries that use it), else A4.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct paper_size {
    const char* name;  // "A4", "Letter", ...
    double width;      // in points (1/72 inch)
    double height;
};

// The paper named by a papersize file's text: its first line that is not a
// comment ("#") or blank, the name compared without regard to case; none
// when that line names no paper this table knows.
std::optional<paper_size> paper_named_in(std::string_view file_text);

// The paper of a locale name such as "en_US.UTF-8" or "fr_CA@euro": Letter
// for the territories whose locales use it, A4 for any other; none for a
// name without a territory ("C", "POSIX").
std::optional<paper_size> locale_paper(std::string_view locale_name);

// The paper of this machine and environment (see above).
paper_size system_paper_size();

}  // namespace platform
