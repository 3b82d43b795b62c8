// A report's table as a spreadsheet (libxlsxwriter): one sheet, the header
// row frozen, each column as wide as its widest cell, A, S and H values as
// numbers, T values as durations shown as hours and minutes, marks and
// names as text. The document's properties name what the report covers.
//
// libxlsxwriter writes only to a named file: the workbook goes to a
// private temporary file, whose bytes the caller then saves as any report.
#include <xlsxwriter.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/dos_errors.h"
#include "platform/report_document.h"
#include "platform/dos_files.h"
#include "platform/temporary_files.h"

namespace platform {

namespace {

// Characters as a spreadsheet counts them: UTF-8 lead bytes.
std::size_t shown_length(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void write_cell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const report_cell& cell, lxw_format* duration) {
    switch (cell.kind) {
    case cell_kind::empty: return;
    case cell_kind::integer: worksheet_write_number(sheet, row, col, static_cast<double>(cell.number), nullptr); return;
    case cell_kind::minutes:
        // A day is 1 in a spreadsheet's time values.
        worksheet_write_number(sheet, row, col, static_cast<double>(cell.number) / (24 * 60), duration);
        return;
    case cell_kind::text: worksheet_write_string(sheet, row, col, cell.text.c_str(), nullptr); return;
    }
}

bool fill_workbook(const report_document& d, lxw_workbook* book) {
    const std::string name = xlsx_sheet_name(d.sheet_name);
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.c_str());
    if (sheet == nullptr) return false;
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* duration = workbook_add_format(book);
    format_set_num_format(duration, "[h]:mm");
    std::vector<std::size_t> widths(d.columns.size(), 0);
    for (std::size_t c = 0; c < d.columns.size(); ++c) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), d.columns[c].c_str(), bold);
        widths[c] = shown_length(d.columns[c]);
    }
    for (std::size_t r = 0; r < d.rows.size(); ++r) {
        for (std::size_t c = 0; c < d.rows[r].size() && c < widths.size(); ++c) {
            const report_cell& cell = d.rows[r][c];
            write_cell(sheet, static_cast<lxw_row_t>(r + 1), static_cast<lxw_col_t>(c), cell, duration);
            widths[c] = std::max(widths[c], shown_length(cell.text));
        }
    }
    for (std::size_t c = 0; c < widths.size(); ++c) {
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             static_cast<double>(widths[c]) + 2, nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    const std::string subject = [&] {
        std::string s;
        for (const char* key : {"class", "program", "unit", "lesson"}) {
            const std::string value = report_fact(d, key);
            if (value.empty()) continue;
            if (!s.empty()) s += ", ";
            s += std::string(key) + ": " + value;
        }
        return s;
    }();
    std::tm created{};
    created.tm_year = d.date.year - 1900;
    created.tm_mon = d.date.month - 1;
    created.tm_mday = d.date.day;
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(d.title.c_str());
    properties.subject = const_cast<char*>(subject.c_str());
    properties.created = timegm(&created);
    if (workbook_set_properties(book, &properties) != LXW_NO_ERROR) return false;
    for (const auto& [key, value] : d.facts) {
        if (workbook_set_custom_property_string(book, key.c_str(), value.c_str()) != LXW_NO_ERROR) return false;
    }
    return true;
}

}  // namespace

std::string xlsx_sheet_name(const std::string& name) {
    std::string cut;
    std::size_t characters = 0;
    for (char c : name) {
        const bool lead = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (lead && ++characters > 31) break;
        cut += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    }
    // A sheet name may not begin or end with an apostrophe either.
    if (!cut.empty() && cut.front() == '\'') cut.front() = '_';
    if (!cut.empty() && cut.back() == '\'') cut.back() = '_';
    return cut.empty() ? "Roster" : cut;
}

int report_xlsx(const report_document& d, std::string* bytes) {
    int handle = 0;
    std::string path;
    if (int rc = dos_create_temporary("tovxlsx-", false, &handle, &path); rc != 0) return rc;
    dos_close(handle);
    int error = 0;
    lxw_workbook* book = workbook_new(path.c_str());
    if (book == nullptr) {
        error = dos_write_fault;
    } else {
        const bool filled = fill_workbook(d, book);
        if (workbook_close(book) != LXW_NO_ERROR || !filled) error = dos_write_fault;
    }
    if (error == 0) {
        std::ifstream in(path, std::ios::binary);
        bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) error = dos_write_fault;
    }
    dos_remove_temporary(path);
    return error;
}

}  // namespace platform
