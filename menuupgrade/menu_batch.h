// Menus rebuilt together, so that the disk is waited for once per batch
// instead of once per menu.
#pragma once

#include <string>
#include <vector>

#include "menuupgrade/messages.h"
#include "menuupgrade/menu_files.h"

namespace menuupgrade {

// Every new menu of the batch is written beside its old one under the "@"
// name; at the commit the new menus go to the disk together and only then
// each takes its old one's place in one step. A crash at any moment leaves
// each old menu whole or replaced by its complete new self (and perhaps an
// "@" file that the next run writes again), so a rerun gives the files of
// one clean run.
//
// What the run shows and writes for a menu (its file problems, its result
// line) comes in the menu's turn at the commit, in the order the menus were
// added, as if they had been rebuilt one after another.
class menu_batch {
public:
    // Reads the old menu, builds the new one and writes it under the "@"
    // name; a new file of a failed upgrade is deleted again. Returns the
    // upgrade's result (0 or 1, 100 or 101).
    int add(const std::string& path, int kind, const menu_templates& templates,
            upgrade_buffers& buffers);

    // Commits the new menus, puts each in its old one's place, shows each
    // menu's problems and writes its result line, then commits the
    // directories. The batch is empty afterwards.
    void commit();

private:
    struct menu {
        std::string path;
        std::string new_path;
        int result;
        held_problems problems;
    };
    void put_in_place(menu& m);

    std::vector<menu> menus_;
};

}  // namespace menuupgrade
