// How a run obtains its memory. A batch run builds tens of megabytes of data
// in a fresh process, growing some large buffers many times over. By default
// each large block is mapped on its own and unmapped when freed, the heap is
// cut back whenever its top is free, and every page it touches the first
// time costs a fault of its own.
#pragma once

namespace platform {

// Large blocks come from the heap and stay there once freed, for reuse; the
// heap grows in large steps, is not given back while the program runs, and
// its first step is backed by huge pages where the system grants them on
// request. Only how memory is obtained changes, nothing the program does or
// writes. Called once at start-up, before the run's data is built.
void keep_heap();

}  // namespace platform
