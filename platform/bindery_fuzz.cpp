// Bindery requests of any bytes and any claimed lengths: the reply is filled
// or refused, never read or written past the buffers.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bindery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte sizes the reply buffer; the rest is the request.
    std::vector<std::uint8_t> reply(data[0] + 2u, 0);
    reply[0] = data[0];
    std::vector<std::uint8_t> request(data + 1, data + size);
    platform::bindery_request(request.data(), request.size(), reply.data(), reply.size());
    return 0;
}
