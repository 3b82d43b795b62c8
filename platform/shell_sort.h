// The Shell sort the programs order their lists with: gaps of half the
// count, halved down to 1, swapping while the earlier item is greater. The
// order of equal items is the one this sort gives, as the files and lists
// have always been written, so no other sort stands in for it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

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

}  // namespace platform
