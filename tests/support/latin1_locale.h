// A locale whose character set is ISO 8859-1, for the tests of a terminal
// that does not speak UTF-8: built once with localedef into a scratch
// directory of the test run's own, named by LOCPATH, so the machine needs no
// such locale installed.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"

namespace tovtest {

inline const char latin1_locale_name[] = "en_US.ISO-8859-1";

// The directory for LOCPATH that holds the locale; "" when it could not be
// built (no localedef or no locale sources).
inline std::string latin1_locale_path() {
    static const scratch_dir dir("tovtest-locales");
    static const std::string path = [] {
        std::filesystem::path locale = std::filesystem::path(dir.path()) / latin1_locale_name;
        std::string command = "localedef -i en_US -f ISO-8859-1 " + locale.string() + " >/dev/null 2>&1";
        // localedef warns (exit code 1) about things a test does not mind.
        int rc = std::system(command.c_str());
        bool built = rc != -1 && WIFEXITED(rc) && WEXITSTATUS(rc) <= 1 &&
                     std::filesystem::exists(locale / "LC_CTYPE");
        return built ? dir.path() : std::string();
    }();
    return path;
}

}  // namespace tovtest
