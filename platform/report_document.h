// A report as data for other programs: its heading facts, its table of
// cells (or a parent report's runs), where the printed pages break, and the
// class summary's chart. The writers below turn it into a spreadsheet
// (XLSX), a JSON object or a web page (HTML); all texts are UTF-8.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/bios_clock.h"
#include "platform/pdf_report.h"

namespace platform {

enum class cell_kind {
    empty,    // a blank in the report
    text,     // names, ids, marks, "9.59"
    integer,  // A, S and H values
    minutes,  // T values of under ten hours: `number` minutes, `text` "1:15"
};

struct report_cell {
    cell_kind kind = cell_kind::empty;
    std::string text;  // as the CSV holds it
    long number = 0;   // integer and minutes
    bool mastered = false;
};

// One run of a parent report.
struct report_run {
    std::string date;
    std::string task_time;  // "HH:MM"
    std::string title;
    std::string comments;
};

struct report_document {
    std::string kind;   // "roster", "mastered", "summary" or "parent"
    std::string title;  // the report's title line
    // Key and value, in the order the heading names them.
    std::vector<std::pair<std::string, std::string>> facts;
    std::string sheet_name;  // the spreadsheet's sheet, before it is cut to the rules
    std::vector<std::string> columns;
    std::vector<std::vector<report_cell>> rows;
    std::vector<report_run> runs;      // a parent report's
    std::vector<std::string> notes;    // lines after the table (the legend)
    // The printed page (from 0) of each row or run, and of each note.
    std::vector<int> row_pages;
    std::vector<int> note_pages;
    const pdf_bar_chart* chart = nullptr;  // the class summary's chart, as the PDF's
    // The run date, the spreadsheet's creation date (so that the same
    // report gives the same file).
    dos_date date{.year = 1980, .month = 1, .day = 1};
};

// The value of a fact, empty when the document has none.
std::string report_fact(const report_document& document, const std::string& key);

// One JSON object (report_json.cpp describes the keys).
std::string report_json(const report_document& document);

// A page that needs nothing else: no script, no external file.
std::string report_html(const report_document& document);

// One report that an export wrote, as its index page lists it: the
// report's name (UTF-8) and the files written of it, as paths relative to
// the index page.
struct indexed_report {
    std::string section;
    std::string name;
    std::vector<std::string> files;
};

// The page that links every report of an export, section by section in the
// order given; like every page of ours it needs nothing else.
std::string report_index_html(const std::string& title, const std::vector<indexed_report>& reports);

// The sheet name of a spreadsheet: cut to 31 characters, each of the
// characters a sheet name may not hold ([ ] : * ? / and the backslash)
// replaced by "_", "Roster" when empty.
std::string xlsx_sheet_name(const std::string& name);

// The workbook of the document's table; 0 or a DOS error code
// (dos_write_fault: it could not be made).
int report_xlsx(const report_document& document, std::string* bytes);

}  // namespace platform
