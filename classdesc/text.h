// Text steps of the program: comparisons that ignore letter case
// (platform/ascii.h) and the Shell sort (platform/shell_sort.h) that orders
// the class index and the class list, and blanks cut off.
#pragma once

#include <string>

#include "platform/ascii.h"
#include "platform/shell_sort.h"

namespace classdesc {

using platform::compare_blind;
using platform::same_blind;
using platform::shell_sort;

std::string trim_trailing_blanks(const std::string& text);

}  // namespace classdesc
