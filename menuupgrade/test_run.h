// How the tests start tovmenup: from the root of a server tree that is drive
// SYS:, as an administrator runs it.
#pragma once

#include <filesystem>

#include "tests/support/program_run.h"

namespace menuupgrade::test {

// Batch mode (no terminal, no key script) unless `scripted`.
inline tovtest::run_options menup_run(const std::filesystem::path& root, bool scripted = false) {
    tovtest::run_options o;
    o.program = TOV_BIN_DIR "/tovmenup";
    o.scripted = scripted;
    o.cwd = root.string();
    o.env = {{"TOV_DRIVE_SYS", root.string()}};
    return o;
}

}  // namespace menuupgrade::test
