// Fuzz target: the PDF of a report from any bytes a print job could carry
// (report lines come from logs and summaries that others write). The
// input's first line is the title, the second the subject, the rest the
// print job; a third of the inputs also get a chart of bars made from the
// job's bytes. Whatever the bytes, the result is a whole PDF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/pdf_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    auto next_line = [&input]() {
        const std::size_t end = input.find('\n');
        std::string line = input.substr(0, end);
        input.erase(0, end == std::string::npos ? input.size() : end + 1);
        return line;
    };
    platform::pdf_report report;
    report.title = next_line();
    report.subject = next_line();
    report.printer_bytes = input;
    report.date = {2026, 12, 22, 2};
    platform::pdf_bar_chart chart;
    if (size % 3 == 0) {
        chart.heading = {report.title, report.subject};
        chart.caption = report.subject;
        for (std::size_t i = 0; i + 1 < input.size() && chart.bars.size() < 40; i += 2) {
            chart.bars.push_back({.label = input.substr(i, 1), .value = static_cast<signed char>(input[i + 1])});
        }
        report.chart = &chart;
    }
    std::string pdf;
    if (platform::render_pdf(report, &pdf) != 0) std::abort();
    if (pdf.rfind("%PDF-", 0) != 0 || pdf.find("%%EOF") == std::string::npos) std::abort();
    return 0;
}
