// The class permission file "CLASINFO.TOV": whether students may send
// messages while they are in the class.
#pragma once

#include <string>

namespace classdesc {

// "Y", "N" or "A"; a missing file reads as "Y".
char read_permission(const std::string& class_dir);

// Writes the letter's byte at the start of the file (created when missing),
// keeping the rest. A character that is no permission letter writes nothing.
void write_permission(const std::string& class_dir, char letter);

}  // namespace classdesc
