// Text steps of the program: comparisons that ignore letter case and the
// shell sort that orders the class index and the class list.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace classdesc {

// Whether a and b are equal, letter case ignored.
bool same_text(const std::string& a, const std::string& b);
// <0, 0, >0 like strncmp over the first `limit` characters, letter case
// ignored.
int compare_text(const std::string& a, const std::string& b, std::size_t limit);
std::string trim_trailing_blanks(const std::string& text);

// Shell sort: gaps of half the count, halved down to 1, swapping while the
// earlier item is greater. The order of equal items is the one this sort
// gives, as the files have always been written.
template <typename T, typename Greater>
void shell_sort(std::vector<T>& items, Greater greater) {
    const std::size_t n = items.size();
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::size_t i = gap; i < n; ++i) {
            for (std::size_t j = i; j >= gap && greater(items[j - gap], items[j]); j -= gap) {
                std::swap(items[j - gap], items[j]);
            }
        }
    }
}

}  // namespace classdesc
