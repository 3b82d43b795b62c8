// How a test stops a run at the file operation it counts to: a kill (the
// kernel keeps every change the run made) or a power cut (the page cache
// model, platform/page_cache.h: only what was flushed stays), with the
// unflushed writes dropped or kept. And which operations of a long run are
// tried.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/page_cache.h"

namespace tovtest {

enum class run_stop { kill, cut_dropping_writes, cut_keeping_writes };

constexpr run_stop power_cuts[] = {run_stop::cut_dropping_writes, run_stop::cut_keeping_writes};
constexpr run_stop every_stop[] = {run_stop::kill, run_stop::cut_dropping_writes, run_stop::cut_keeping_writes};

inline const char* stop_name(run_stop s) {
    return s == run_stop::kill ? "kill" : s == run_stop::cut_dropping_writes ? "cut, writes dropped" : "cut, writes kept";
}

// The name of a test run once for each stop (::testing::ValuesIn(every_stop)).
inline std::string stop_test_name(const ::testing::TestParamInfo<run_stop>& info) {
    return info.param == run_stop::kill                  ? "Kill"
           : info.param == run_stop::cut_dropping_writes ? "PowerCutDroppingWrites"
                                                         : "PowerCutKeepingWrites";
}

// Before the run, in the process the stop will end: a power cut needs the
// page cache recorded from the start.
inline void prepare_stop(run_stop s, const platform::skipped_flush& skip = {}) {
    if (s != run_stop::kill) platform::start_page_cache(skip);
}

// Ends the process with `code` as the stop does.
[[noreturn]] inline void stop_here(run_stop s, int code) {
    if (s == run_stop::kill) std::_Exit(code);
    platform::cut_power(s == run_stop::cut_dropping_writes ? platform::cut_writes::dropped : platform::cut_writes::kept,
                        code);
}

// At most `most` of a run's `total` operations (numbered from 1), spread
// over the whole run, so that a suite stays quick when a run has many.
inline std::vector<int> sample(int total, int most = 60) {
    std::vector<int> ks;
    for (int i = 0; i < std::min(total, most); ++i)
        ks.push_back(total <= most ? i + 1
                                   : 1 + static_cast<int>(static_cast<long>(i) * (total - 1) / (most - 1)));
    return ks;
}

}  // namespace tovtest
