/*
 * Hands batches to a fixed set of threads through a batch number and a count of busy workers, both
 * guarded by one mutex. A worker runs its share when the number differs from the last it did, and
 * the last to finish wakes the waiters.
 */
#include "summarizer/fold_workers.h"

#include <algorithm>

namespace summarizer {

fold_workers::fold_workers(int count, std::function<void(int worker)> share) : share_(std::move(share)) {
    for (int w = 0; w < count; ++w) threads_.emplace_back([this, w] { work(w); });
}

fold_workers::~fold_workers() {
    // Workers check stopping_ before the batch number, so stopping without this wait could drop a
    // share not yet begun.
    wait();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void fold_workers::start() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    ++batch_;
    // With no workers this stays 0, so share_ is not called and later waits return at once.
    busy_ = count();
    lock.unlock();
    started_.notify_all();
}

void fold_workers::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
}

void fold_workers::work(int worker) {
    std::uint64_t done = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            started_.wait(lock, [&] { return stopping_ || batch_ != done; });
            if (stopping_) return;
            done = batch_;
        }
        // Runs unlocked, so that the shares overlap.
        share_(worker);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--busy_ == 0) finished_.notify_all();
    }
}

int fold_worker_count() {
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    // 8 processors give 4 workers, 3 give 2; an unknown count, reported as 0, gives -1, raised to
    // 0.
    return std::clamp(processors - 1, 0, 4);
}

}  // namespace summarizer
