#include "platform/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

// Blocks below this size come from the heap; this much free heap at its top
// is kept rather than given back.
constexpr int heap_kept = 256 << 20;
// What each growth of the heap asks for beyond the block that needs it.
constexpr int heap_step = 64 << 20;
constexpr std::uintptr_t huge_page = 2 << 20;

std::uintptr_t heap_end() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

}  // namespace

void keep_heap() {
    mallopt(M_MMAP_THRESHOLD, heap_kept);
    mallopt(M_TRIM_THRESHOLD, heap_kept);
    mallopt(M_TOP_PAD, heap_step);
    // A block larger than what the heap has left makes it grow by a step
    // now; freed, it stays in the heap. (Held through a volatile pointer so
    // that the pair is not optimised away: only its effect on the heap counts.)
    const std::uintptr_t before = heap_end();
    void* volatile block = std::malloc(1 << 20);
    std::free(block);
    const std::uintptr_t after = heap_end();
    // The new stretch is offered to huge pages: one fault for every 2 MB the
    // run touches rather than one for every 4 KB. Where the heap does not
    // grow by the program break (another allocator) the stretch is empty and
    // nothing is asked.
    const std::uintptr_t start = (before + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t end = after & ~(huge_page - 1);
    if (after > before && end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace platform
