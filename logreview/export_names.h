// The names of an export's files: each report's file name within its
// folder, characters that a file name cannot hold replaced by "_", and a
// name already taken in its folder made unique with "~2", "~3", ...
#pragma once

#include <set>
#include <string>

namespace logreview {

// The text with every character that a file name cannot hold as "_".
std::string file_name_part(const std::string& text);

// The names given in one folder, in the order they were asked for.
class folder_names {
public:
    // `stem` itself when it is free, else stem~2, stem~3, ... (the first
    // free one); the name is then taken.
    std::string take(const std::string& stem);

private:
    std::set<std::string> taken_;
};

}  // namespace logreview
