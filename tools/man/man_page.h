// A manual page (roff, section 1) made from a program's --help text, so that
// the page and the usage never disagree. The usage text is laid out as the
// programs write it: "Usage:" lines, paragraphs, and sections whose heading
// ("Environment:") stands alone at the left, with entries indented by two
// ("  NAME  what it is", continued further in) or plain indented text.
#pragma once

#include <string>

namespace man {

// `version` is the --version line ("tovtally 1.0"); `summary` the few words
// after the name in the NAME section.
std::string man_page(const std::string& program, const std::string& summary, const std::string& version,
                     const std::string& usage);

}  // namespace man
