// The two directories of a run as the parameters name them: a prefix that
// ends with "\", "/" or a drive's ":", or an existing directory named
// without its closing separator, which is taken as that directory.
#pragma once

#include <string>

namespace summarizer {

// The prefix a directory parameter stands for: the parameter itself when it
// ends with a separator or a drive's colon, else with a separator added when
// it names an existing directory ("\" when it is written with "\", else "/").
// A parameter that names nothing stays as it is.
std::string directory_prefix(const std::string& parameter);

// The canonical native path of the directory a parameter names (links, "."
// and ".." resolved, every letter as on the disk). A directory that does not
// exist is reported ("Path not found.", or the drive's error) and false
// returned.
bool named_directory(const std::string& parameter, std::string* native);

}  // namespace summarizer
