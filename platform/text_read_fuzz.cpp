// Fuzz target: a file read in text mode, in pieces of varying sizes, must
// give exactly its bytes up to the first Ctrl-Z with every CR LF as LF,
// wherever the pieces and the read-ahead buffer split a CR from its LF.
// The first two input bytes choose the piece sizes; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "platform/fuzz_scratch.h"

namespace {

std::string expected_text(const std::uint8_t* data, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size && data[i] != 0x1A; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
        text += static_cast<char>(data[i]);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const unsigned small = data[0], step = data[1];
    data += 2;
    size -= 2;
    const std::string path = (platform::fuzz::scratch_dir() / "TEXT.TXT").string();
    if (!platform::fuzz::write_file(path, data, size)) std::abort();
    int handle = -1;
    if (platform::dos_open(path, platform::dos_read_only, true, &handle) != 0) std::abort();
    std::string text;
    std::vector<char> piece;
    for (unsigned n = 0;; ++n) {
        // Mostly small pieces, now and then one past the read-ahead buffer.
        const std::size_t want = (n * step + small) % 7 == 6 ? 5000 : 1 + (n * step + small) % 97;
        piece.assign(want, 0);
        std::size_t got = 0;
        if (platform::dos_read(handle, piece.data(), want, &got) != 0 || got > want) std::abort();
        if (got == 0) break;
        text.append(piece.data(), got);
    }
    platform::dos_close(handle);
    if (text != expected_text(data, size)) std::abort();
    return 0;
}
