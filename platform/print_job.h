// A print job for the print system: the bytes the programs send to LPT1 (code
// page 437, CR LF, form feeds, the condensed-print codes SI and DC2) as plain
// text that any printer of the print system can print.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct plain_text_job {
    std::string text;        // UTF-8 lines ended by LF, pages parted by form feeds
    bool condensed = false;  // an SI asked for condensed print (17 characters per inch)
    int longest_page = 0;    // lines of the longest page
};

// Characters become UTF-8; CR, SI, DC2 and other control codes are dropped
// (SI sets `condensed`); form feeds part the pages. Nothing follows the last
// printed line, so the job ends without an empty sheet; a job with nothing
// to print has no text.
plain_text_job make_plain_text_job(const std::string& bytes);

// The options of the print command: the text format, 17 characters per inch
// for a condensed job, and a line spacing that fits the longest page on one
// sheet of Letter or A4 paper.
std::vector<std::string> print_job_options(const plain_text_job& job);

}  // namespace platform
