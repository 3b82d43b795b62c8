/*
 * Changes descriptions inside file contents held in memory; nothing here opens a file. An entry
 * line is found by its menu text and replaced by its key character plus the rest that
 * entry_line_rest builds. A title is overwritten in place, while an item file is decoded and
 * encoded anew. The two path tests at the end look only at the spelling of a path.
 */
#include "classdesc/menu_text.h"

#include <algorithm>

#include "classdesc/text.h"
#include "formats/class_item.h"
#include "formats/menu_file.h"

namespace classdesc {
namespace {

constexpr std::size_t menu_text_limit = 38;
const std::string title_marker = std::string(formats::menu_title_prefix) + "\xBA";

bool is_line_end(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::string entry_menu_text(const std::string& line) {
    return std::string(formats::item_text(line).substr(0, menu_text_limit));
}

std::string entry_line_rest(const std::string& description, const std::string& teacher_id,
                            const std::string& class_id, bool teacher) {
    return formats::class_entry_rest(description, teacher_id, class_id, teacher ? "T.MNU" : "S.MNU");
}

std::string rewrite_entry_lines(const std::string& content, const std::string& old_description,
                                const std::string& new_rest) {
    // entry_menu_text cuts at 38 characters, so the old description is cut alike; one of 45 would
    // otherwise never match.
    const std::string old_text = old_description.substr(0, menu_text_limit);
    std::string out;
    bool replaced = false;
    std::size_t at = 0;
    while (at < content.size()) {
        std::size_t end = at;
        while (end < content.size() && !is_line_end(content[end])) ++end;
        const std::string line = content.substr(at, end - at);
        while (end < content.size() && is_line_end(content[end])) ++end;
        at = end;
        // Runs of line ends are swallowed after each line, so an empty line can only arise at the
        // very start.
        if (line.empty()) continue;
        if (!replaced && same_blind(entry_menu_text(line), old_text)) {
            // A line "3:Math^..." keeps its "3" and gets new_rest for everything after it; later
            // lines with the same text stay.
            out += line[0] + new_rest;
            replaced = true;
        } else {
            out += line;
        }
        out += "\r\n";
    }
    return out;
}

std::string rewrite_title(const std::string& content, const std::string& old_description,
                          const std::string& new_description) {
    const std::size_t marker = platform::find_blind(content, 0, title_marker);
    if (marker == std::string::npos) return content;
    const std::size_t old_at = platform::find_blind(content, marker + title_marker.size(), old_description);
    if (old_at == std::string::npos) return content;
    std::string out = content;
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(old_at), old_description.size(), ' ');
    const std::size_t line_feed = content.find('\n', marker);
    const long line_length =
        static_cast<long>((line_feed == std::string::npos ? content.size() : line_feed) - marker);
    const long marker_length = static_cast<long>(title_marker.size());
    // With a marker of 7 characters at 100 and the line feed at 147, half of the 40 remaining
    // places is 20, and a description of 15 starts at 100 + 7 + 20 - 7 - 1 = 119.
    const long start = static_cast<long>(marker) + marker_length +
                       (line_length - marker_length) / 2 -
                       static_cast<long>(new_description.size()) / 2 - 1;
    for (std::size_t i = 0; i < new_description.size(); ++i) {
        const long p = start + static_cast<long>(i);
        // A long description can put the start below zero, hence the signed arithmetic; characters
        // that fall outside the content are dropped.
        if (p >= 0 && p < static_cast<long>(out.size())) {
            out[static_cast<std::size_t>(p)] = new_description[i];
        }
    }
    return out;
}

std::string item_file_with(const std::string& content, const std::string& new_description) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(content.data());
    formats::class_item item;
    if (!formats::decode_class_item(data, content.size(), &item)) {
        // No "^" ends the old description: it ran to the end of the file.
        std::copy_n(data, std::min(content.size(), item.head.size()), item.head.begin());
    }
    item.description = new_description;
    const std::vector<std::uint8_t> bytes = formats::encode_class_item(item);
    return std::string(bytes.begin(), bytes.end());
}

std::string class_list_description(const std::string& content) {
    std::string data = content.substr(0, std::min(item_read_limit, content.size()));
    if (data.empty()) return "";
    // The "^" set here makes the search below succeed for data longer than two bytes: "ABMath^x"
    // gives "Math", while "ABMath" loses its "h" and gives "Mat".
    data.back() = '^';
    if (data.size() <= 2) return "";
    const std::size_t caret = data.find('^', 2);
    return data.substr(2, std::min(caret - 2, list_description_limit));
}

bool is_batch_target(const std::string& path) {
    // A roster target ends with its four characters from the "."; the
    // teacher's with "g.bat", whatever "." V itself holds.
    return path.size() >= 4 && same_blind(path.substr(path.size() - 4), ".bat");
}

bool is_user_menu_name(const std::string& path) {
    const std::size_t name = path.find_last_of("\\/:");
    const std::size_t dot = path.find('.', name == std::string::npos ? 0 : name + 1);
    // "A.#" passes; "A#" has no dot in its name and fails.
    return dot != std::string::npos && dot + 1 < path.size() && path.back() == '#';
}

}  // namespace classdesc
