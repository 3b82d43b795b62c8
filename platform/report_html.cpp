// A report as one web page that needs nothing else: UTF-8, its style in
// the page, no script. A grid is a table with header cells, a parent
// report a list of runs, the class summary's chart inline SVG. Printed, the
// page breaks where the printed report does: each row, run or legend line
// that starts a printed page starts a printed page of the web page.
#include <string_view>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/report_document.h"

namespace platform {

namespace {

// Every text of the page goes through here.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

const char style[] =
    "body{font-family:sans-serif;font-size:10pt;margin:1em}"
    "h1{font-size:13pt;margin:0 0 .4em}"
    "dl{display:grid;grid-template-columns:auto 1fr;gap:0 1em;margin:0 0 .8em}dt{font-weight:bold}dd{margin:0}"
    "table{border-collapse:collapse}th,td{border:1px solid #999;padding:0 .4em;text-align:left}"
    "th{background:#e4e4e4}td.number{text-align:right}td.mastered{background:#9be09b;font-weight:bold}"
    "ol.runs{padding-left:1.5em}ol.runs li{margin-bottom:.4em}.run-title{font-weight:bold}"
    "ul.notes{list-style:none;padding:0}"
    ".chart svg{max-width:100%;height:auto}"
    "@page{margin:10mm}"
    "@media print{body{font-size:7pt;margin:0}h1{font-size:9pt}th,td{line-height:1.15}"
    ".page{break-before:page}tr,li{break-inside:avoid}thead{display:table-header-group}}";

// The class of an item that starts a printed page other than the first.
std::string page_class(const std::vector<int>& pages, std::size_t index) {
    if (index == 0 || index >= pages.size() || pages[index] == pages[index - 1]) return {};
    return " class=\"page\"";
}

// A fact's key as a heading shows it: "run_date" as "Run date".
std::string fact_label(std::string key) {
    for (char& c : key)
        if (c == '_') c = ' ';
    if (!key.empty()) key[0] = ascii_upper(key[0]);
    return key;
}

void put_table(const report_document& d, std::string& out) {
    out += "<table>\n<thead><tr>";
    for (const std::string& c : d.columns) out += "<th scope=\"col\">" + escaped(c) + "</th>";
    out += "</tr></thead>\n<tbody>\n";
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
        out += "<tr" + page_class(d.row_pages, r) + ">";
        for (const report_cell& cell : d.rows[r]) {
            std::string cls;
            if (cell.kind == cell_kind::integer || cell.kind == cell_kind::minutes) cls = "number";
            if (cell.mastered) cls = "mastered";
            out += cls.empty() ? "<td>" : "<td class=\"" + cls + "\">";
            out += escaped(cell.text) + "</td>";
        }
        out += "</tr>\n";
    }
    out += "</tbody>\n</table>\n";
}

void put_runs(const report_document& d, std::string& out) {
    out += "<ol class=\"runs\">\n";
    for (std::size_t r = 0; r < d.runs.size(); ++r) {
        const report_run& run = d.runs[r];
        out += "<li" + page_class(d.row_pages, r) + "><span class=\"run-title\">" + escaped(run.title) +
               "</span><br>" + escaped(run.date) + ", task time " + escaped(run.task_time);
        if (!run.comments.empty()) out += "<br>" + escaped(run.comments);
        out += "</li>\n";
    }
    out += "</ol>\n";
}

// The bars on a 0-100 scale with lines at every 25, each labelled as the
// report's columns are.
void put_chart(const pdf_bar_chart& chart, std::string& out) {
    const int bar = 24, gap = 8, left = 36, top = 10, height = 200;
    const int width = left + static_cast<int>(chart.bars.size()) * (bar + gap) + gap;
    const std::string w = std::to_string(width), h = std::to_string(top + height + 38);
    out += "<figure class=\"chart page\"><figcaption>" + escaped(cp437_to_utf8(chart.caption)) + "</figcaption>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
           " " + h + "\" role=\"img\">\n";
    for (int tick = 0; tick <= 100; tick += 25) {
        const std::string y = std::to_string(top + height - tick * height / 100);
        out += "<line x1=\"" + std::to_string(left) + "\" y1=\"" + y + "\" x2=\"" + w + "\" y2=\"" + y +
               "\" stroke=\"#ccc\"/><text x=\"" + std::to_string(left - 4) + "\" y=\"" + y +
               "\" font-size=\"10\" text-anchor=\"end\">" + std::to_string(tick) + "</text>\n";
    }
    for (std::size_t i = 0; i < chart.bars.size(); ++i) {
        const pdf_bar& b = chart.bars[i];
        const std::string label = escaped(cp437_to_utf8(b.label));
        const int x = left + gap + static_cast<int>(i) * (bar + gap);
        const int bar_height = b.value < 0 ? 0 : b.value * height / 100;
        if (b.value >= 0) {
            out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(top + height - bar_height) +
                   "\" width=\"" + std::to_string(bar) + "\" height=\"" + std::to_string(bar_height) +
                   "\" fill=\"#4a7fc1\"><title>" + label + ": " + std::to_string(b.value) +
                   "</title></rect>\n";
        }
        out += "<text x=\"" + std::to_string(x + bar / 2) + "\" y=\"" + std::to_string(top + height + 14) +
               "\" font-size=\"10\" text-anchor=\"middle\">" + label + "</text>\n";
    }
    out += "<text x=\"" + std::to_string(width / 2) + "\" y=\"" + std::to_string(top + height + 32) +
           "\" font-size=\"10\" text-anchor=\"middle\">" + escaped(cp437_to_utf8(chart.axis_label)) + "</text>\n";
    out += "</svg></figure>\n";
}

}  // namespace

std::string report_html(const report_document& d) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                      escaped(d.title) + "</title>\n<style>" + style + "</style>\n</head>\n<body>\n";
    out += "<h1>" + escaped(d.title) + "</h1>\n<dl>";
    for (const auto& [key, value] : d.facts) out += "<dt>" + escaped(fact_label(key)) + "</dt><dd>" + escaped(value) + "</dd>";
    out += "</dl>\n";
    if (d.kind == "parent") {
        put_runs(d, out);
    } else {
        put_table(d, out);
    }
    if (!d.notes.empty()) {
        out += "<ul class=\"notes\">\n";
        for (std::size_t n = 0; n < d.notes.size(); ++n) {
            // A legend line that starts a page of its own: the first after
            // the table's last page, or one where the legend moves on.
            const bool starts_page = n == 0 ? !d.row_pages.empty() && d.note_pages[0] != d.row_pages.back()
                                            : d.note_pages[n] != d.note_pages[n - 1];
            out += std::string(starts_page ? "<li class=\"page\">" : "<li>") + escaped(d.notes[n]) + "</li>\n";
        }
        out += "</ul>\n";
    }
    if (d.chart != nullptr) put_chart(*d.chart, out);
    out += "</body>\n</html>\n";
    return out;
}

namespace {

// A relative path as a link: every byte but the unreserved ones and "/"
// percent-encoded, so that no file name can end the link or name a query.
std::string link_to(std::string_view path) {
    static const char hex[] = "0123456789ABCDEF";
    static const char kept[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/";
    std::string out;
    for (char c : path) {
        const auto b = static_cast<unsigned char>(c);
        if (std::string_view(kept).find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

}  // namespace

std::string report_index_html(const std::string& title, const std::vector<indexed_report>& reports) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                      escaped(title) + "</title>\n</head>\n<body>\n<h1>" + escaped(title) + "</h1>\n";
    std::string section;
    bool open = false;
    for (const indexed_report& r : reports) {
        if (!open || r.section != section) {
            if (open) out += "</ul>\n";
            section = r.section;
            out += "<h2>" + escaped(section) + "</h2>\n<ul>\n";
            open = true;
        }
        out += "<li>" + escaped(r.name);
        for (const std::string& file : r.files) {
            const std::size_t dot = file.rfind('.');
            const std::string label = dot == std::string::npos ? file : file.substr(dot + 1);
            out += " <a href=\"" + escaped(link_to(file)) + "\">" + escaped(label) + "</a>";
        }
        out += "</li>\n";
    }
    if (open) out += "</ul>\n";
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace platform
