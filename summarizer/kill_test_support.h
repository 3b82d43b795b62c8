// Test helpers that stop a run at one of its file operations: a kill (the
// process ends there), a power cut (tests/support/run_stop.h: only what was
// flushed stays) or a full disk at one of its writes, and the sample of
// operations a test tries one by one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_files.h"
#include "tests/support/run_stop.h"

namespace summarizer::testing {

// Which operations of a run a test lets happen: it counts them, and may stop
// the process at one or make one write meet a full disk.
inline int changes = 0, writes = 0, end_at = 0, full_at = 0;
inline tovtest::run_stop stop_kind = tovtest::run_stop::kill;
inline int watch(platform::file_op op, const std::string&) {
    ++changes;
    if (changes == end_at) tovtest::stop_here(stop_kind, 7);
    if (op == platform::file_op::write && ++writes == full_at) return platform::fault_disk_full;
    return 0;
}

struct watched {
    watched(int end, int full, tovtest::run_stop stop = tovtest::run_stop::kill) {
        changes = writes = 0;
        end_at = end;
        full_at = full;
        stop_kind = stop;
        platform::set_fault_hook(watch);
    }
    ~watched() { platform::set_fault_hook(nullptr); }
};

using tovtest::sample;

// How many file operations (and writes among them) `run` makes; it is done.
template <class Run>
std::pair<int, int> count_operations(Run run) {
    watched w(0, 0);
    run();
    return {changes, writes};
}

// `run` in a child process that the kill (or power cut) at its k-th file
// operation ends; a power cut past its last operation comes as it ends.
template <class Run>
void run_stopped_at(int k, Run run, tovtest::run_stop stop, const platform::skipped_flush& skip = {}) {
    EXPECT_EXIT(
        {
            tovtest::prepare_stop(stop, skip);
            watched w(k, 0, stop);
            run();
            if (stop != tovtest::run_stop::kill) tovtest::stop_here(stop, 7);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(7), "")
        << k << " " << tovtest::stop_name(stop);
}

template <class Run>
void run_killed_at(int k, Run run) {
    run_stopped_at(k, run, tovtest::run_stop::kill);
}

}  // namespace summarizer::testing
