// Helpers of the summarizer's tests: a scratch directory per test, files in
// it, and runs of the summarizer with either summary store.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/log_builder.h"
#include "formats/summary_file.h"
#include "formats/user_id.h"
#include "summarizer/fast_store.h"
#include "summarizer/literal_store.h"
#include "summarizer/summarizer_run.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace summarizer::testing {

namespace fs = std::filesystem;

enum class store_kind { fast, literal };

inline const char* store_name(store_kind k) { return k == store_kind::fast ? "fast" : "literal"; }

using scratch = tovtest::scratch_dir;
using tovtest::read_bytes;
using tovtest::write_file;

inline void write_log(const std::string& dir, const std::string& student,
                      const std::vector<formats::log_block_builder>& blocks) {
    std::vector<std::uint8_t> bytes;
    for (const auto& b : blocks) b.append_to(&bytes);
    write_file(dir + formats::user_file_name(student, '@'), bytes);
}

inline formats::summary_contents read_summary(const std::string& path) {
    const std::vector<std::uint8_t> bytes = read_bytes(path);
    formats::summary_contents c;
    formats::read_summary_records(bytes.data(), bytes.size(), 0, &c, nullptr, nullptr);
    return c;
}

inline void run_store(store_kind kind, const std::string& log_dir, const std::string& summary_dir) {
    if (kind == store_kind::fast) {
        fast_store store(summary_dir);
        summarize_logs(log_dir, summary_dir, store);
    } else {
        literal_store store(summary_dir);
        summarize_logs(log_dir, summary_dir, store);
    }
}

inline formats::roster_id roster_id_of(const std::string& text) {
    formats::roster_id id;
    id.fill(' ');
    for (std::size_t i = 0; i < text.size() && i < id.size(); ++i) id[i] = static_cast<std::uint8_t>(text[i]);
    return id;
}

inline std::string name_of(const std::array<std::uint8_t, 140>& key, std::size_t offset) {
    std::string s(reinterpret_cast<const char*>(key.data() + offset), 68);
    return s.substr(0, s.find('\0'));
}

}  // namespace summarizer::testing
