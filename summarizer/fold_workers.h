// Threads that fold while the run reads on: each batch of work is handed to
// every worker at once, each takes its own share of it (the blocks of the
// summaries that are its own), and the thread that handed it goes on with
// the next log until it hands the next batch, which waits for the one
// before to be done.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace summarizer {

class fold_workers {
public:
    // `share(worker)` does worker number `worker`'s share of the batch.
    fold_workers(int count, std::function<void(int worker)> share);
    ~fold_workers();
    fold_workers(const fold_workers&) = delete;
    fold_workers& operator=(const fold_workers&) = delete;

    int count() const { return static_cast<int>(threads_.size()); }
    // Waits for the batch before, then has every worker start its share of
    // the next one.
    void start();
    // Waits for the batch last started.
    void wait();

private:
    void work(int worker);

    std::function<void(int)> share_;
    std::mutex mutex_;
    std::condition_variable started_, finished_;
    std::uint64_t batch_ = 0;  // batches started so far
    int busy_ = 0;             // workers still on the last batch
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// How many workers a run folds with: a few, leaving a processor to the
// reading, or none (fold as it reads) on a single processor.
int fold_worker_count();

}  // namespace summarizer
