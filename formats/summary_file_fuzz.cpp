// Fuzz target: the summary reader over any bytes; what it reads must write
// back into records that read again without a problem.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/summary_file.h"

namespace {
int problems = 0;
void count(void*, formats::summary_problem, int) { ++problems; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace formats;
    summary_contents c;
    read_summary_records(data, size, size % 5 == 1 ? 30 : 0, &c, count, nullptr);
    std::vector<std::uint8_t> bytes;
    if (!write_summary_records(c, &bytes)) return 0;
    problems = 0;
    summary_contents again;
    read_summary_records(bytes.data(), bytes.size(), 0, &again, count, nullptr);
    if (problems != 0 || again.roster.size() != c.roster.size() || again.lessons.size() != c.lessons.size())
        std::abort();
    return 0;
}
