// Test helpers that stop a run at one of its file operations: a kill (the
// process ends there) or a full disk at one of its writes, and the sample of
// operations a test tries one by one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_files.h"

namespace summarizer::testing {

// Which operations of a run a test lets happen: it counts them, and may end
// the process at one or make one write meet a full disk.
inline int changes = 0, writes = 0, end_at = 0, full_at = 0;
inline int watch(platform::file_op op, const std::string&) {
    ++changes;
    if (changes == end_at) std::_Exit(7);
    if (op == platform::file_op::write && ++writes == full_at) return platform::fault_disk_full;
    return 0;
}

struct watched {
    watched(int end, int full) {
        changes = writes = 0;
        end_at = end;
        full_at = full;
        platform::set_fault_hook(watch);
    }
    ~watched() { platform::set_fault_hook(nullptr); }
};

// At most this many of a run's operations are tried one by one, spread over
// the whole run, so that the suite stays quick when a run has many.
inline std::vector<int> sample(int total, int most = 60) {
    std::vector<int> ks;
    for (int i = 0; i < std::min(total, most); ++i)
        ks.push_back(total <= most ? i + 1 : 1 + static_cast<int>(static_cast<long>(i) * (total - 1) / (most - 1)));
    return ks;
}

// How many file operations (and writes among them) `run` makes; it is done.
template <class Run>
std::pair<int, int> count_operations(Run run) {
    watched w(0, 0);
    run();
    return {changes, writes};
}

// `run` in a child process that the kill at its k-th file operation ends.
template <class Run>
void run_killed_at(int k, Run run) {
    EXPECT_EXIT(
        {
            watched w(k, 0);
            run();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(7), "")
        << k;
}

}  // namespace summarizer::testing
