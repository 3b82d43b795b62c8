// Saved reports read back by other programs: tests/support/report_check.py
// run with Debian's own python3 (openpyxl, json, html5lib) and headless
// Chromium.
#pragma once

#include <string>

#include "tests/support/tmux_pane.h"

namespace tovtest {

// The checker's output for its arguments (see report_check.py); its last
// line is "ok" when all it checked held.
inline std::string report_check(const std::string& args) {
    return command_output("/usr/bin/python3 '" TOV_SOURCE_DIR "/tests/support/report_check.py' " + args + " 2>&1");
}

inline bool report_check_passed(const std::string& output) {
    return output.size() >= 3 && output.compare(output.size() - 3, 3, "ok\n") == 0;
}

// The browser is not run by the sanitizer build's tests: the other builds
// test the same pages, and a browser is slow to start under the sanitizers'
// preloaded runtime.
inline bool browser_tests_in_this_build() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

}  // namespace tovtest
