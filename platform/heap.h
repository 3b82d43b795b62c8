// How a run obtains its memory. A batch run builds tens of megabytes of data
// in a fresh process, growing some large buffers many times over. By default
// each large block is mapped on its own and unmapped when freed, the heap is
// cut back whenever its top is free, and every page it touches the first
// time costs a fault of its own.
#pragma once

namespace platform {

// Large blocks come from the heap and stay there once freed, for reuse; the
// heap grows in large steps and is not given back while the program runs.
// Huge pages are not asked for: each is cleared whole, 2 MB at a time,
// however little of it the run touches. Only how memory is obtained
// changes, nothing the program does or writes. Called once at start-up, before the run's data is built.
void keep_heap();

}  // namespace platform
