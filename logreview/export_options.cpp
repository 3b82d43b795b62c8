/*
 * Turns the command line into an export_request in one pass from left to right.
 * parse_export_request takes an option together with its value, passes a --period value to
 * parse_period and checks the parts of a --format value with known_format. It returns at the first
 * error, so the request may then be partly filled. Dates are laid out in the fixed-width fields of
 * the date form, and set_period has the last word on them.
 */
#include "logreview/export_options.h"

#include <cstring>

#include "logreview/report_file_kind.h"

namespace logreview {

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part.
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A date field as the form holds it: what was typed, blanks after it. False
// for a character the form does not take or more than the field holds.
bool fill_field(const std::string& typed, char* field, std::size_t width) {
    // The width is checked before the copy, because the field has room for width characters and
    // the closing zero. An empty text passes and leaves the field blank.
    if (typed.size() > width) return false;
    for (char c : typed) {
        if (c < '0' || c > '9') return false;
    }
    std::memset(field, ' ', width);
    std::memcpy(field, typed.data(), typed.size());
    field[width] = '\0';
    return true;
}

// MM/DD/YYYY into a row of the date form.
bool fill_date(const std::string& text, char* month, char* day, char* year) {
    const std::vector<std::string> parts = split(text, '/');
    return parts.size() == 3 && fill_field(parts[0], month, 2) && fill_field(parts[1], day, 2) &&
           fill_field(parts[2], year, 4);
}

}  // namespace

bool is_export_run(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--export") == 0) return true;
    }
    return false;
}

bool parse_period(const std::string& text, const char* today, report_period* period) {
    date_fields fields{};
    fill_date_fields(fields, today);
    const std::size_t colon = text.find(':');
    // Only the first colon separates name and dates: "between:01/02/2026:03/04/2026" leaves
    // "01/02/2026:03/04/2026", which is split again below.
    const std::string name = text.substr(0, colon);
    const std::string dates = colon == std::string::npos ? "" : text.substr(colon + 1);
    // Tells "today" from "today:", which has an empty date part and is refused.
    const bool with_dates = colon != std::string::npos;
    int choice = 0;
    if (name == "today" && !with_dates) {
        choice = 1;
    } else if (name == "all" && !with_dates) {
        choice = 5;
    } else if (name == "on-or-before" || name == "on-or-after") {
        choice = name == "on-or-before" ? 2 : 3;
        if (!fill_date(dates, fields.from_month, fields.from_day, fields.from_year)) return false;
    } else if (name == "between") {
        choice = 4;
        const std::vector<std::string> two = split(dates, ':');
        if (two.size() != 2 || !fill_date(two[0], fields.from_month, fields.from_day, fields.from_year) ||
            !fill_date(two[1], fields.to_month, fields.to_day, fields.to_year)) {
            return false;
        }
    } else {
        return false;
    }
    return set_period(choice, fields, *period);
}

bool known_format(const std::string& extension) {
    if (extension == pages_extension) return true;
    // Every other format is one whose file name the save tells apart from
    // the pages, and whose extension is given in lower case.
    for (char c : extension) {
        if ((c < 'a' || c > 'z') && (c < '0' || c > '9')) return false;
    }
    // With each form offered, the answer depends on the extension alone; whether a given report
    // has that form is decided when it is saved.
    const report_offers every_form{.csv = true, .table = true, .data = true};
    // The loop above lets an empty extension through, so it is refused here.
    return !extension.empty() && report_file_kind_of("X." + extension, every_form) != report_file_kind::pages;
}

std::string parse_export_request(int argc, const char* const* argv, const char* today, export_request* request) {
    *request = {};
    request->positional.push_back(argc > 0 ? argv[0] : "tovreprt");
    // Stands unless a --period follows; of several, the last one counts.
    parse_period("all", today, &request->period);
    bool have_directory = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool takes_value = option == "--export" || option == "--period" || option == "--format";
        if (takes_value && i + 1 >= argc) return option + " needs a value";
        if (option == "--export") {
            request->directory = argv[++i];
            have_directory = !request->directory.empty();
            if (!have_directory) return "--export needs a directory";
        } else if (option == "--period") {
            const std::string value = argv[++i];
            if (!parse_period(value, today, &request->period)) return "Invalid period or date: " + value;
        } else if (option == "--format") {
            for (const std::string& format : split(argv[++i], ',')) {
                // An empty part is refused as well, so "txt,,csv" is an error.
                if (!known_format(format)) return "Unknown format: " + format;
                bool seen = false;
                // A repeated format would save the same file twice.
                for (const std::string& f : request->formats) seen = seen || f == format;
                if (!seen) request->formats.push_back(format);
            }
        } else if (option.rfind("--", 0) == 0) {
            return "Unknown option: " + option;
        } else if (request->positional.size() < 3) {
            request->positional.push_back(option);
        } else {
            return "Too many parameters: " + option;
        }
    }
    if (!have_directory) return "--export needs a directory";
    if (request->formats.empty()) request->formats.push_back(pages_extension);
    return "";
}

}  // namespace logreview
