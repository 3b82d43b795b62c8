/*
 * Picks the output format by comparing the end of the file name with known extensions, where all
 * but PDF also need the report to offer the matching content; anything else falls back to pages.
 */
#include "logreview/report_file_kind.h"

#include "platform/ascii.h"

namespace logreview {

namespace {

bool ends_with_extension(const std::string& file_name, std::string_view extension) {
    // The length test comes first, as the subtraction below would wrap on a shorter name. Only the
    // name is put in upper case, so the extension must be passed in upper case.
    return file_name.size() >= extension.size() &&
           platform::ascii_upper(std::string_view(file_name).substr(file_name.size() - extension.size())) ==
               extension;
}

}  // namespace

report_offers offers_of(const report_text& report) {
    return {.csv = !report.csv_rows.empty(),
            .table = report.document != nullptr && !report.document->columns.empty(),
            .data = report.document != nullptr};
}

report_file_kind report_file_kind_of(const std::string& file_name, const report_offers& offers) {
    if (ends_with_extension(file_name, ".PDF")) return report_file_kind::pdf;
    if (offers.csv && ends_with_extension(file_name, ".CSV")) return report_file_kind::csv;
    if (offers.table && ends_with_extension(file_name, ".XLSX")) return report_file_kind::xlsx;
    if (offers.data && ends_with_extension(file_name, ".JSON")) return report_file_kind::json;
    if (offers.data && (ends_with_extension(file_name, ".HTML") || ends_with_extension(file_name, ".HTM")))
        return report_file_kind::html;
    return report_file_kind::pages;
}

}  // namespace logreview
