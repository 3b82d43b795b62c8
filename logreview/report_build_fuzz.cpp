// Fuzz target: the parent report built from any log bytes, through the
// chunked log reader as the program reads a log file, with the period scan
// over the same bytes. Every report line must fit the report's columns and
// hold no control character.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "logreview/log_scan.h"
#include "logreview/report_build.h"
#include "platform/dos_files.h"
#include "platform/fuzz_scratch.h"

namespace {

constexpr std::size_t longest_line = 77;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace logreview;
    const std::string log_path = (platform::fuzz::scratch_dir() / "FUZZ____.__@").string();
    // A long report spills into a temporary file: on the scratch file system.
    static const bool spill_to_scratch = setenv("TMPDIR", platform::fuzz::scratch_dir().c_str(), 1) == 0;
    (void)spill_to_scratch;
    if (!platform::fuzz::write_file(log_path, data, size)) std::abort();

    // Runs in the period by the parity of their start day.
    const period_filter odd_days = [](const run_dates& d) { return (d.start[7] - '0') % 2 == 1; };
    parent_report report;
    log_reader reader;
    reader.path = log_path;
    build_report(reader, size % 3 == 0 ? period_filter([](const run_dates&) { return true; }) : odd_days, report);
    for (const std::string& line : report.lines) {
        if (line.size() > longest_line) std::abort();
        for (char c : line)
            if (static_cast<unsigned char>(c) < 32) std::abort();
    }
    discard_report_file(report);

    log_reader scanner;
    scanner.path = log_path;
    if (open_log(scanner) == 0) {
        int read_error = 0;
        scan_log(scanner, false, odd_days, &read_error);
        close_log(scanner);
    }
    return 0;
}
