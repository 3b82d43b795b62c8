// Rewriting every file that carries a class description once the class
// index holds the new one: each user's menu file named by the roster and the
// teacher's menu batch file, the class menus' title lines, the copy of the
// teacher's batch file to the teacher's menu file, and last the class item
// file. The item file is where the class list reads the description, so a
// change cut short anywhere leaves the class under its old description, and
// entering the new description again finishes it.
#pragma once

#include <string>
#include <vector>

#include "classdesc/editor_paths.h"

namespace classdesc {

struct description_change {
    std::string class_id;
    std::string old_description;
    std::string new_description;
};

// The menu files to rewrite: every roster record's and the teacher's menu
// batch file, last.
std::vector<std::string> rewrite_targets(const editor_paths& paths, const std::string& class_id);

// Rewrites the class's entry line of one target under the semaphore named
// by its path. 0, or the code of the failure (253: the semaphore was not
// obtained). Whichever step failed, the code is reported for the target:
// its backup is no file the user knows.
int rewrite_entry_line(const editor_paths& paths, const description_change& change,
                       const std::string& target);

// Every file but the class index, in the order above; failures show the
// DOS error box. A roster's path is rewritten only when it names a user's
// menu file on the server drive in a path DOS takes; any other is left alone
// after a warning.
void regenerate(const editor_paths& paths, const description_change& change);

}  // namespace classdesc
