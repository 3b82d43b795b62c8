// A small seeded generator with fixed arithmetic, so that a seed gives the
// same numbers with every compiler and library.
#pragma once

#include <cstdint>

namespace demo {

struct demo_random {
    std::uint64_t state;

    explicit demo_random(std::uint64_t seed) : state(seed) {}

    std::uint64_t next() {
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from 0 to bound - 1 (0 when bound is 0 or less).
    int below(int bound) {
        return bound <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(bound));
    }
    // A number from low to high, both included.
    int between(int low, int high) { return low + below(high - low + 1); }
    // True once in `n` times on average.
    bool one_in(int n) { return below(n) == 0; }
};

// The generator of one part of the class, independent of the others.
inline demo_random stream_of(std::uint32_t seed, std::uint32_t part) {
    return demo_random((static_cast<std::uint64_t>(seed) << 32) ^ (part * 0x100000001B3ull + 0x5bd1e995));
}

}  // namespace demo
