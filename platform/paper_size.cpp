/*
 * Decides which sheet the machine prints on, from one constant table of sizes. system_paper_size
 * passes the papersize text to paper_named_in, then the environment's locale name to locale_paper,
 * and stops at the first that yields a paper. Those two lookups work on their argument alone; the
 * file and environment are read only by helpers in the unnamed namespace. Nothing is cached, so a
 * change to either shows at the next call.
 */
#include "platform/paper_size.h"

#include <array>
#include <cstdlib>
#include <fstream>

#include "platform/ascii.h"

namespace platform {
namespace {

// Points per millimetre: A4's 210 mm become 210 * 72 / 25.4 = 595.276 points.
constexpr double mm = 72.0 / 25.4;

constexpr paper_size a4{"A4", 210 * mm, 297 * mm};
constexpr paper_size letter{"Letter", 8.5 * 72, 11 * 72};

// The papers of the print system's paper table that schools meet.
constexpr std::array papers = {
    a4,
    letter,
    paper_size{"A3", 297 * mm, 420 * mm},
    paper_size{"A5", 148 * mm, 210 * mm},
    paper_size{"B5", 176 * mm, 250 * mm},
    paper_size{"Legal", 8.5 * 72, 14 * 72},
    paper_size{"Executive", 7.25 * 72, 10.5 * 72},
    paper_size{"Tabloid", 11 * 72, 17 * 72},
    paper_size{"Ledger", 17 * 72, 11 * 72},
};

// The territories whose locales print on Letter (the LC_PAPER of glibc's
// locales for them).
constexpr std::array<std::string_view, 14> letter_territories = {
    "US", "CA", "PH", "BO", "CL", "CO", "CR", "GT", "MX", "NI", "PA", "PR", "SV", "VE",
};

// The size check keeps a longer line that merely begins with a paper's name, such as "a4 letter",
// from matching.
bool same_ignoring_case(std::string_view a, std::string_view b) { return a.size() == b.size() && starts_blind(a, b); }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// The locale the LC_PAPER category takes, as setlocale would: LC_ALL, then
// LC_PAPER, then LANG, the first that is set and not empty.
std::string_view paper_locale_name() {
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(name);
        // The view points into the environment's own string, so it must be used before the
        // environment changes.
        if (value != nullptr && value[0] != '\0') return value;
    }
    return {};
}

std::string papersize_file_text() {
    const char* named = std::getenv("PAPERCONF");
    std::ifstream file(named != nullptr && named[0] != '\0' ? named : "/etc/papersize",
                       std::ios::binary);
    // A papersize file holds one name; more is not read.
    std::string text(4096, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount is 0 when the file did not open, which leaves an empty text and so no paper.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

}  // namespace

std::optional<paper_size> paper_named_in(std::string_view file_text) {
    while (!file_text.empty()) {
        const std::size_t end = file_text.find('\n');
        const std::string_view line = trimmed(file_text.substr(0, end));
        // Without the npos case, end + 1 would wrap to 0 on a last line without a newline and the
        // loop would never end.
        file_text = end == std::string_view::npos ? std::string_view{} : file_text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        for (const paper_size& paper : papers) {
            if (same_ignoring_case(line, paper.name)) return paper;
        }
        // An unknown name ends the search, so the locale decides next, not a later line.
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<paper_size> locale_paper(std::string_view locale_name) {
    const std::size_t underscore = locale_name.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    std::string_view territory = locale_name.substr(underscore + 1);
    // With neither mark present, substr gets npos and keeps everything: "CA@euro" and "CA" both
    // give "CA".
    territory = territory.substr(0, territory.find_first_of(".@"));
    if (territory.empty()) return std::nullopt;
    for (std::string_view letter_territory : letter_territories) {
        if (same_ignoring_case(territory, letter_territory)) return letter;
    }
    return a4;
}

paper_size system_paper_size() {
    if (std::optional<paper_size> paper = paper_named_in(papersize_file_text())) return *paper;
    if (std::optional<paper_size> paper = locale_paper(paper_locale_name())) return *paper;
    return a4;
}

}  // namespace platform
