/*
 * Records per log how much was read and which blocks are still unfolded. load_run_ledger keeps the
 * file both raw and decoded. ledger_after_run encodes the next ledger from the run's outcomes and
 * compares it with the raw bytes, so an unchanged ledger is not written again.
 */
#include "summarizer/run_ledger.h"

#include "formats/log_cursor.h"
#include "summarizer/messages.h"

namespace summarizer {

const formats::ledger_line* run_ledger::line_of(const std::string& file_name) const {
    for (const formats::ledger_line& line : ledger.lines)
        if (line.name == file_name) return &line;
    return nullptr;
}

int load_run_ledger(const std::string& directory, run_ledger* ledger) {
    *ledger = {};
    const std::string path = directory + formats::fold_ledger_name;
    int read_error = 0;
    const int rc = formats::read_log_file(path, &ledger->bytes, &read_error);
    // No ledger yet counts as an empty one, and its empty bytes let ledger_after_run skip creating
    // a file with no lines.
    if (rc == platform::dos_file_not_found) {
        ledger->bytes.clear();
        return 0;
    }
    const int error = rc != 0 ? rc : read_error;
    if (error == 0 && formats::decode_fold_ledger(ledger->bytes.data(), ledger->bytes.size(), &ledger->ledger))
        return 0;
    report_file_error(path, error != 0 ? error : platform::dos_data_error);
    return 2;
}

bool read_part_unchanged(const formats::ledger_line& line, const std::vector<std::uint8_t>& bytes) {
    // The size test comes first so the check stays inside the buffer; bytes appended after
    // read_length do not matter.
    return bytes.size() >= line.read_length &&
           formats::content_check(bytes.data(), line.read_length) == line.content_check;
}

bool ledger_after_run(const run_ledger& before, const std::vector<log_outcome>& logs,
                      const std::vector<bool>& reached, std::vector<std::uint8_t>* bytes) {
    formats::fold_ledger after;
    for (const log_outcome& log : logs) {
        if (!log.read) {
            // An unread log keeps its old line, or the record of its folded blocks would be lost.
            if (const formats::ledger_line* old = before.line_of(log.file_name)) after.lines.push_back(*old);
            continue;
        }
        formats::ledger_line& line = after.lines.emplace_back();
        line.name = log.file_name;
        line.read_length = log.consumed;
        line.content_check = log.check;
        // A summary of -1 is tested before the cast, which would turn it into a huge index.
        for (const block_outcome& b : log.blocks)
            if (b.summary < 0 || !reached[static_cast<std::size_t>(b.summary)]) line.unfolded.push_back({b.offset, b.length});
    }
    if (before.bytes.empty() && after.lines.empty()) return false;
    *bytes = formats::encode_fold_ledger(after);
    return *bytes != before.bytes;
}

}  // namespace summarizer
