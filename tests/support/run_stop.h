// How a test stops a run at the file operation it counts to: a kill (the
// kernel keeps every change the run made) or a power cut (the page cache
// model, platform/page_cache.h: only what was flushed stays), with the
// unflushed writes dropped or kept. And which operations of a long run are
// tried.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos_files.h"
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

// A run stopped at its k-th file operation, with exit code 7: the fault hook
// that counts the operations (and hands each path to a trace when one is
// given), set in the process the stop will end.
struct planned_stop {
    int at = 0;  // 0: no stop
    int seen = 0;
    run_stop how = run_stop::kill;
    void (*trace)(const std::string& path) = nullptr;
};
inline planned_stop planned;

inline int count_and_stop(platform::file_op, const std::string& path) {
    if (++planned.seen == planned.at) stop_here(planned.how, 7);
    if (planned.trace != nullptr) planned.trace(path);
    return 0;
}

// A trace of a run's operations: one line each in a file, so that the
// parent of the process that ran learns how many there were.
inline std::string trace_file;
inline void trace_to_file(const std::string& path) {
    if (FILE* f = std::fopen(trace_file.c_str(), "a")) {
        std::fprintf(f, "%s\n", path.c_str());
        std::fclose(f);
    }
}

// Before the run: the stop at operation `at` (none with 0), and the hook.
inline void plan_stop(int at, run_stop how, void (*trace)(const std::string&) = nullptr) {
    planned = {.at = at, .seen = 0, .how = how, .trace = trace};
    if (at != 0) prepare_stop(how);
    platform::set_fault_hook(count_and_stop);
}

// After the run: a power cut planned past its last operation comes now, as
// the program ends.
inline void stop_at_end() {
    if (planned.at != 0 && planned.how != run_stop::kill) stop_here(planned.how, 7);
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
