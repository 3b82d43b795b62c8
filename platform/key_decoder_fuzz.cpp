// Fuzz target: terminal bytes decoded into keys the way the terminal back
// end does it: a sequence that may go on is decoded again as complete once
// the terminal is quiet, and one still unfinished drops its first byte.
// Every step must consume at least one byte and never more than it has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    std::size_t at = 0;
    while (at < size) {
        decoded_key d = decode_key(data + at, size - at, false);
        if (d.status == decode_status::need_more) {
            d = decode_key(data + at, size - at, true);
            if (d.status == decode_status::need_more) d = {decode_status::ignored, 1, key_none};
        }
        if (d.used == 0 || d.used > size - at) std::abort();
        if (d.status == decode_status::key && d.key == key_none) std::abort();
        at += d.used;
    }
    return 0;
}
