// Fuzz target: the class item file over any bytes, held in a buffer of
// exactly its size. The title stays within 38 characters and the data; a
// file that splits writes back as the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/class_item.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace formats;
    const std::vector<std::uint8_t> bytes(data, data + size);
    char title[class_title_size + 1];
    class_title_from(bytes.data(), bytes.size(), title);
    if (std::strlen(title) > class_title_size) std::abort();
    class_item item;
    if (decode_class_item(bytes.data(), bytes.size(), &item) && encode_class_item(item) != bytes) {
        std::abort();
    }
    return 0;
}
