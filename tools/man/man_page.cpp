/*
 * Turns a program's help text into the roff source of a section 1 manual page. man_page splits the
 * text into lines and walks them once with a single index: the lines up to the first empty one
 * form the synopsis, and the rest become headings, items or paragraphs, judged by their
 * indentation and gaps.
 */
#include "tools/man/man_page.h"

#include <cctype>
#include <sstream>
#include <vector>

#include "platform/ascii.h"

namespace man {
namespace {

// Text as roff shows it literally.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // roff takes a line that starts with a dot or an apostrophe as a request; the zero-width \& in
    // front keeps it text.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// A line of nothing but spaces counts as indented by its full length, so trimmed makes it empty.
std::size_t indent_of(const std::string& line) {
    const std::size_t n = line.find_first_not_of(' ');
    return n == std::string::npos ? line.size() : n;
}

std::string trimmed(const std::string& line) { return line.substr(indent_of(line)); }

bool heading(const std::string& line) { return !line.empty() && line[0] != ' ' && line.back() == ':'; }

std::string section_name(std::string heading) {
    // Drops the colon that heading() has checked for, so "Options:" becomes OPTIONS.
    heading.pop_back();
    if (heading == "Exit codes") return "EXIT STATUS";
    for (char& c : heading) c = platform::ascii_upper(c);
    return heading;
}

}  // namespace

std::string man_page(const std::string& program, const std::string& summary, const std::string& version,
                     const std::string& usage) {
    std::vector<std::string> lines;
    std::istringstream in(usage);
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::string upper;
    for (char c : program) upper += platform::ascii_upper(c);
    std::string v = version;
    while (!v.empty() && (v.back() == '\n' || v.back() == ' ')) v.pop_back();
    std::string out = ".TH " + upper + " 1 \"\" \"" + escaped(v) + "\" \"User Commands\"\n";
    out += ".SH NAME\n" + escaped(program) + " \\- " + escaped(summary) + "\n";

    std::size_t i = 0;
    out += ".SH SYNOPSIS\n.nf\n";
    // The index stays on the empty line that ends the synopsis, and the main loop goes on from
    // there.
    for (; i < lines.size() && !lines[i].empty(); ++i) {
        std::string s = trimmed(lines[i]);
        if (s.rfind("Usage:", 0) == 0) s = trimmed(s.substr(6));
        out += "\\fB" + escaped(s) + "\\fR\n";
    }
    out += ".fi\n";

    bool in_section = false, described = false;
    enum { none, item, text } last = none;  // what the lines before went into
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            last = none;
            continue;
        }
        const std::size_t indent = indent_of(line);
        // A line ending in a colon is a heading only if an indented line follows directly. An
        // empty next line has indent 0, so the line then stays ordinary text.
        if (heading(line) && i + 1 < lines.size() && indent_of(lines[i + 1]) > 0) {
            out += ".SH " + section_name(line) + "\n";
            in_section = true;
            last = none;
            continue;
        }
        // Written at most once, and only for text that comes before the first heading.
        if (!in_section && !described) {
            out += ".SH DESCRIPTION\n";
            described = true;
        }
        // Searching from the indent keeps the leading spaces from counting as the gap. In "
        // --seed S  Start value" the gap is at 10, so the tag is the 8 characters from 2 on, and
        // the rest is its description.
        const std::size_t gap = line.find("  ", indent);
        if (indent == 2 && gap != std::string::npos && line.find_first_not_of(' ', gap) != std::string::npos) {
            out += ".TP\n\\fB" + escaped(line.substr(2, gap - 2)) + "\\fR\n";
            out += escaped(trimmed(line.substr(gap))) + "\n";
            last = item;
            continue;
        }
        // Text after an item belongs to it only when indented by more than 2. An empty line resets
        // last, so the text after it opens a new paragraph.
        const bool continues = last == text || (last == item && indent > 2);
        if (!continues) {
            out += ".PP\n";
            last = text;
        }
        out += escaped(trimmed(line)) + "\n";
    }
    return out;
}

}  // namespace man
