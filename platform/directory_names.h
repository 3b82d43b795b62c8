// Case-blind lookup of a name in a native directory, for the path
// resolution of the DOS file services. Internal to platform/.
#pragma once

#include <string>

namespace platform::detail {

// The entry of the native directory `dir` whose name equals `name` without
// regard to letter case; of several, the first in byte order. False when
// none does (or the directory cannot be read).
//
// The directory is read at each lookup until the lookups of the process
// have read some tens of thousands of entries. From then on, on a local file
// system the names of a directory read once are kept and brought up to date
// from the kernel's change notices (inotify) before every use, so that a
// change by any process is seen at the next lookup and a directory is not
// read again for each name missing from it. Elsewhere (a
// network file system, where another workstation changes the directory
// without notice, or when notices are unavailable) the directory is read at
// every lookup.
bool find_case_blind(const std::string& dir, const std::string& name, std::string* found);

}  // namespace platform::detail
