// Fuzz target: a summary file and a log of any bytes, folded by the
// program's in-memory store and by the reference store that rewrites the
// summary at every change of program: both must leave the same files.
// Input: two bytes giving the length of the summary file, the summary file,
// then the log (folded for two students). Standard error is closed (every
// damaged input is reported there); set TOV_FUZZ_VERBOSE to keep it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "summarizer/fast_store.h"
#include "summarizer/literal_store.h"
#include "summarizer/summarizer_run.h"

namespace fs = std::filesystem;

namespace {

fs::path root;

void put(const fs::path& p, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::map<std::string, std::string> files_of(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::random_device rd;
    root = fs::temp_directory_path() / ("tovtally-fuzz-" + std::to_string(rd()));
    if (std::getenv("TOV_FUZZ_VERBOSE") == nullptr && std::freopen("/dev/null", "w", stderr) == nullptr) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t summary_size = static_cast<std::size_t>(data[0] | data[1] << 8);
    if (summary_size > size - 2) summary_size = size - 2;
    const std::uint8_t* summary = data + 2;
    const std::uint8_t* log = summary + summary_size;
    const std::size_t log_size = size - 2 - summary_size;
    std::map<std::string, std::string> results[2];
    for (int k = 0; k < 2; ++k) {
        const fs::path dir = root / (k == 0 ? "reference" : "fast");
        fs::remove_all(dir);
        fs::create_directories(dir);
        put(dir / "MATH.SUM", summary, summary_size);
        put(dir / "ADAMS___.__@", log, log_size);
        put(dir / "ZED_____.__@", log, log_size);
        const std::string prefix = dir.string() + "/";
        if (k == 0) {
            summarizer::literal_store store(prefix);
            summarizer::summarize_logs(prefix, prefix, store);
        } else {
            summarizer::fast_store store(prefix);
            summarizer::summarize_logs(prefix, prefix, store);
        }
        results[k] = files_of(dir);
    }
    if (results[0] != results[1]) std::abort();
    return 0;
}
