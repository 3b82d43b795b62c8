#include "logreview/report_file_kind.h"

#include "platform/ascii.h"

namespace logreview {

namespace {

bool ends_with_extension(const std::string& file_name, std::string_view extension) {
    return file_name.size() >= extension.size() &&
           platform::ascii_upper(std::string_view(file_name).substr(file_name.size() - extension.size())) ==
               extension;
}

}  // namespace

report_file_kind report_file_kind_of(const std::string& file_name, bool has_csv) {
    if (ends_with_extension(file_name, ".PDF")) return report_file_kind::pdf;
    if (has_csv && ends_with_extension(file_name, ".CSV")) return report_file_kind::csv;
    return report_file_kind::pages;
}

}  // namespace logreview
