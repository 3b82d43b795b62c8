#include "platform/print_job.h"

#include <algorithm>

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr unsigned char shift_in = 15;  // SI: condensed print on (DC2, 18, ends it)
constexpr int normal_lines_per_inch = 6;
// The printable height of a Letter sheet, the shorter of the two papers, in
// tenths of an inch, with room for the margins of a print filter.
constexpr int sheet_height_tenths = 95;

}  // namespace

plain_text_job make_plain_text_job(const std::string& bytes) {
    plain_text_job job;
    for (unsigned char c : bytes) {
        if (c == shift_in) {
            job.condensed = true;
        } else if (c == '\n' || c == '\f' || c == '\t') {
            job.text += static_cast<char>(c);
        } else if (c >= 32 && c != 127) {
            append_utf8(cp437_to_unicode(c), &job.text);
        }
        // CR (a line end is LF alone here), DC2 and other codes print nothing.
    }
    // No empty sheet at either end: drop form feeds and empty lines there.
    std::size_t last = job.text.find_last_not_of("\f\n ");
    if (last == std::string::npos) {
        job.text.clear();
        return job;
    }
    job.text.erase(last + 1);
    job.text += '\n';
    job.text.erase(0, job.text.find_first_not_of('\f'));
    int lines = 0;
    for (char c : job.text) {
        if (c == '\n') {
            ++lines;
        } else if (c == '\f') {
            lines = 0;
        }
        job.longest_page = std::max(job.longest_page, lines);
    }
    return job;
}

std::vector<std::string> print_job_options(const plain_text_job& job) {
    std::vector<std::string> options = {"-o", "document-format=text/plain"};
    if (job.condensed) {
        options.insert(options.end(), {"-o", "cpi=17"});
    }
    int lpi = std::max(normal_lines_per_inch,
                       (job.longest_page * 10 + sheet_height_tenths - 1) / sheet_height_tenths);
    options.insert(options.end(), {"-o", "lpi=" + std::to_string(lpi)});
    return options;
}

}  // namespace platform
