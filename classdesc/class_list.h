// The teacher's classes: the "tov*" entries of the teacher directory whose
// class item file can be read, by description.
#pragma once

#include <string>
#include <vector>

#include "classdesc/editor_paths.h"

namespace classdesc {

struct class_entry {
    std::string id;           // the directory name
    std::string description;  // at most 49 characters
};

// The classes sorted by description (letter case ignored, first 38
// characters). An item file that cannot be opened gives the DOS error box
// and leaves its class out; one that gives no bytes ends the program.
std::vector<class_entry> build_class_list(const editor_paths& paths);

}  // namespace classdesc
