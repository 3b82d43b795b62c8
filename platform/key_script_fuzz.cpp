// Fuzz target: the TOV_KEYS parser over any text, as the environment hands
// it over (up to the first NUL). A refused script names a token of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/scripted.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const std::string script(text, strnlen(text, size));
    std::vector<std::uint32_t> keys;
    std::string bad;
    if (platform::parse_key_script(script, &keys, &bad)) {
        if (!bad.empty() || keys.size() > script.size()) std::abort();
    } else if (bad.empty() || script.find(bad) == std::string::npos) {
        std::abort();
    }
    return 0;
}
