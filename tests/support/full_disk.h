// A run of a program on a full disk: a small memory file system, mounted in
// a mount namespace of the run's own (unshare -m, which needs root), so that
// nothing outside the run sees it. Header only, for the tests of every
// program.
#pragma once

#include <string>

#include "tests/support/program_run.h"

namespace tovtest {

// Exit code of a run whose memory file system could not be mounted.
constexpr int full_disk_not_mounted = 90;

// Runs the program with `directory` a memory file system that holds a copy
// of the entries of `prefill` and is then filled up. When the program ends,
// the entries of `directory` are copied to `copy_to` (the file system goes
// with the run), so that the test sees what the run left there. `room_kb`
// is left free after the filling, for a disk that fills up half way.
inline run_result run_on_full_disk(run_options o, const std::string& directory, const std::string& prefill,
                                   const std::string& copy_to, int room_kb = 0) {
    std::vector<std::string> command = {"--mount", "--propagation", "private", "/bin/sh", "-c",
                                        "mount -t tmpfs -o size=64k tov-full \"$FULL\" || exit 90\n"
                                        "cp -a \"$PREFILL/.\" \"$FULL/\" || exit 90\n"
                                        "dd if=/dev/zero of=\"$FULL/FILL\" bs=1k 2>/dev/null\n"
                                        "[ \"$ROOM\" = 0 ] || truncate -s -\"$ROOM\"K \"$FULL/FILL\"\n"
                                        "\"$@\"; code=$?\n"
                                        "rm -f \"$FULL/FILL\"; cp -a \"$FULL/.\" \"$COPY_TO/\"\n"
                                        "exit $code",
                                        "sh", o.program};
    command.insert(command.end(), o.args.begin(), o.args.end());
    o.program = "/usr/bin/unshare";
    o.args = command;
    o.env["FULL"] = directory;
    o.env["PREFILL"] = prefill;
    o.env["COPY_TO"] = copy_to;
    o.env["ROOM"] = std::to_string(room_kb);
    return run_program(o);
}

}  // namespace tovtest
