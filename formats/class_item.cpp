/*
 * Reads the class item layout in two ways and writes it back. class_title_from takes just a short
 * title and accepts data without an end mark, while decode_class_item needs the mark and splits
 * the file so that encode_class_item can rebuild the same bytes.
 */
#include "formats/class_item.h"

#include <algorithm>

namespace formats {

void class_title_from(const std::uint8_t* data, std::size_t length, char* title) {
    std::size_t n = 0;
    // With fewer than 2 bytes the loop never runs and the title is empty.
    for (std::size_t i = class_item_head_size; i < length && n < class_title_size && data[i] != description_end;
         ++i) {
        title[n++] = static_cast<char>(data[i]);
    }
    title[n] = '\0';
}

bool decode_class_item(const std::uint8_t* data, std::size_t length, class_item* item) {
    if (length < class_item_head_size) {
        return false;
    }
    const std::uint8_t* end = data + length;
    // The search starts after the head, so a "^" among the first two bytes does not count.
    const std::uint8_t* mark = std::find(data + class_item_head_size, end, description_end);
    if (mark == end) {
        return false;
    }
    std::copy(data, data + class_item_head_size, item->head.begin());
    item->description.assign(data + class_item_head_size, mark);
    item->rest.assign(mark + 1, end);
    return true;
}

// The description must hold no "^" itself, or decoding would split the file there.
std::vector<std::uint8_t> encode_class_item(const class_item& item) {
    std::vector<std::uint8_t> bytes(item.head.begin(), item.head.end());
    bytes.insert(bytes.end(), item.description.begin(), item.description.end());
    bytes.push_back(static_cast<std::uint8_t>(description_end));
    bytes.insert(bytes.end(), item.rest.begin(), item.rest.end());
    return bytes;
}

}  // namespace formats
