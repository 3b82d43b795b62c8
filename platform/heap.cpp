#include "platform/heap.h"

#include <malloc.h>

namespace platform {
namespace {

// Blocks below this size come from the heap; this much free heap at its top
// is kept rather than given back.
constexpr int heap_kept = 256 << 20;
// What each growth of the heap asks for beyond the block that needs it.
constexpr int heap_step = 64 << 20;

}  // namespace

void keep_heap() {
    mallopt(M_MMAP_THRESHOLD, heap_kept);
    mallopt(M_TRIM_THRESHOLD, heap_kept);
    mallopt(M_TOP_PAD, heap_step);
}

}  // namespace platform
