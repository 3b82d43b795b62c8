// A report as one JSON object, keys in this order:
//   "report"   "roster", "mastered", "summary" or "parent"
//   "title"    the report's title line
//   the heading facts: "class", "teacher", "student", "period", "program",
//              "unit", "lesson", "run_date", those the report has
//   "columns"  the table's header cells (not for a parent report)
//   "rows"     an array per row, a value per column: numbers as numbers,
//              marks, names, ids and times ("1:15", "9.59") as strings,
//              null where the report shows a blank
//   "runs"     a parent report's runs: "date", "task_time", "title",
//              "comments"
//   "class_averages"  the class summary's chart: "activity", "average"
//              (null for an activity no student has a score in)
#include <nlohmann/json.hpp>

#include "platform/cp437.h"
#include "platform/report_document.h"

namespace platform {

namespace {

nlohmann::ordered_json cell_value(const report_cell& cell) {
    switch (cell.kind) {
    case cell_kind::empty: return nullptr;
    case cell_kind::integer: return cell.number;
    case cell_kind::text:
    case cell_kind::minutes: break;
    }
    return cell.text;
}

}  // namespace

std::string report_fact(const report_document& document, const std::string& key) {
    for (const auto& [name, value] : document.facts)
        if (name == key) return value;
    return {};
}

std::string report_json(const report_document& document) {
    nlohmann::ordered_json out;
    out["report"] = document.kind;
    out["title"] = document.title;
    for (const auto& [key, value] : document.facts) out[key] = value;
    if (document.kind == "parent") {
        out["runs"] = nlohmann::ordered_json::array();
        for (const report_run& run : document.runs) {
            out["runs"].push_back({{"date", run.date}, {"task_time", run.task_time}, {"title", run.title},
                                   {"comments", run.comments}});
        }
    } else {
        out["columns"] = document.columns;
        out["rows"] = nlohmann::ordered_json::array();
        for (const auto& row : document.rows) {
            nlohmann::ordered_json cells = nlohmann::ordered_json::array();
            for (const report_cell& cell : row) cells.push_back(cell_value(cell));
            out["rows"].push_back(std::move(cells));
        }
    }
    if (document.chart != nullptr) {
        out["class_averages"] = nlohmann::ordered_json::array();
        for (const pdf_bar& bar : document.chart->bars) {
            out["class_averages"].push_back(
                {{"activity", cp437_to_utf8(bar.label)},
                 {"average", bar.value < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(bar.value)}});
        }
    }
    // Texts come as UTF-8 from code page 437; a stray byte would still not
    // stop the save.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace platform
