// The files installed with the programs, found from the running program's
// own file, so that any installation prefix works.
#pragma once

#include <string>

namespace platform {

// The native directory of the installed help files, "share/tov/help" under
// the prefix whose "bin" holds the running program; "" when there is none.
const std::string& installed_help_directory();

}  // namespace platform
