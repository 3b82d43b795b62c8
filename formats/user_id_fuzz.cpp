// Fuzz target: the user id in a log's name, from any directory entry name
// (no NUL). The id has 10 characters, its stem the file-name form, and the
// name shown holds none of the stem's marks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/user_id.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace formats;
    const char* text = reinterpret_cast<const char*>(data);
    const std::string name(text, strnlen(text, size));
    const std::string id = user_id_from_file_name(name);
    if (id.size() != user_id_size) std::abort();
    const std::string stem = user_file_stem(id);
    if (stem.size() != 11 || stem[8] != '.') std::abort();
    if (user_id_from_file_name(user_file_name(id, '@')) != id) std::abort();
    if (display_name(name).find_first_of("_@.") != std::string::npos) std::abort();
    return 0;
}
