// Fuzz target: report documents as the saves meet them, their texts from
// logs and rosters. The input's lines become facts, cells of every kind,
// legend lines and page numbers; the JSON must parse back, the web page
// must hold no tag that a text brought (as many "<" as the same page with
// plain letters for its texts), and a sheet name must keep the
// spreadsheet's rules.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fuzz_scratch.h"
#include "platform/report_document.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Kept for the documents that point at it.
platform::pdf_bar_chart chart;

platform::report_document document_of(const std::vector<std::string>& lines) {
    using namespace platform;
    chart.bars.clear();
    chart.caption = lines[0];
    report_document d{.kind = lines.size() % 2 == 0 ? "summary" : "parent", .title = lines[0]};
    d.chart = &chart;
    d.sheet_name = lines[0];
    d.columns = {"Student", "Value"};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& text = lines[i];
        const int page = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % 3;
        d.facts.emplace_back("key" + std::to_string(i), text);
        const auto kind = static_cast<cell_kind>(i % 4);
        d.rows.push_back({{cell_kind::text, text}, {kind, text, static_cast<long>(text.size()), i % 3 == 0}});
        d.row_pages.push_back(page);
        d.runs.push_back({text, text, text, text});
        d.notes.push_back(text);
        chart.bars.push_back({text, static_cast<int>(text.size()) - 1});
        d.note_pages.push_back(page);
    }
    return d;
}

long tags(const std::string& html) { return static_cast<long>(std::count(html.begin(), html.end(), '<')); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    const std::vector<std::string> lines = platform::fuzz::input_lines(data, size, 17, 80);
    const report_document d = document_of(lines);
    const auto json = nlohmann::json::parse(report_json(d), nullptr, false);
    check(!json.is_discarded());
    check(json["report"] == d.kind);
    std::vector<std::string> plain;
    for (const std::string& line : lines) plain.emplace_back(line.size(), 'x');
    check(tags(report_html(d)) == tags(report_html(document_of(plain))));
    const std::string sheet = xlsx_sheet_name(d.sheet_name);
    check(!sheet.empty() && sheet.find_first_of("[]:*?/\\") == std::string::npos);
    return 0;
}
