// Fuzz target: a summary file and a log of any bytes, folded by the
// program's in-memory store and by the reference store that rewrites the
// summary at every change of program: both must leave the same files.
// The input drives a small generator: a summary file (raw bytes, or records
// with repeated ids, roster indexes beyond the roster, unlettered entries)
// and the logs of a few students whose blocks change program often.
// Damaged inputs are reported on standard error, as a batch run does; it
// stays open so that a sanitizer's report is always seen.
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/fuzz_scratch.h"
#include "platform/little_endian.h"
#include "formats/log_builder.h"
#include "formats/summary_file.h"
#include "formats/user_id.h"
#include "summarizer/fast_store.h"
#include "summarizer/literal_store.h"
#include "summarizer/summarizer_run.h"

namespace fs = std::filesystem;

namespace {

// Keyed by file name, so that comparing two maps finds a missing or an extra file as well as
// changed bytes.
std::map<std::string, std::string> files_of(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

struct input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    // Past the end of the input this gives zeros instead of failing. A short input therefore still
    // builds whole structures, and a count drawn after the end is 0 or its fixed minimum.
    int next() { return at < size ? data[at++] : 0; }
    bool more() const { return at < size; }
};

// The bits of mode choose the shape: 1 takes raw input bytes as the file, 2 adds 256 students, 4
// makes ids repeat, and 8 allows roster indexes near the top of the 16-bit range.
std::vector<std::uint8_t> make_summary(input& in, int mode) {
    using namespace formats;
    std::vector<std::uint8_t> bytes;
    if (mode & 1) {
        const std::size_t n = static_cast<std::size_t>(in.next() | in.next() << 8);
        // The drawn length can be up to 65535, but the copy stops with the input, so no run of
        // padding zeros is added.
        for (std::size_t i = 0; i < n && in.more(); ++i) bytes.push_back(static_cast<std::uint8_t>(in.next()));
        return bytes;
    }
    summary_contents c;
    for (int t = in.next() % 3; t > 0; --t) c.titles.push_back(std::string(static_cast<std::size_t>(in.next() % 50), 'T'));
    const int students = in.next() + ((mode & 2) ? 256 : 0);
    for (int i = 0; i < students; ++i) {
        // With bit 4 set, k stays within 0 to 15, so more than 16 students must share ids.
        // Otherwise k is the position, and the two letters keep up to 511 students distinct: 27
        // gives "BB".
        const int k = (mode & 4) ? in.next() % 16 : i;
        roster_id id;
        id.fill(' ');
        id[0] = static_cast<std::uint8_t>('A' + k % 26);
        id[1] = static_cast<std::uint8_t>('A' + k / 26 % 26);
        c.roster.push_back(id);
    }
    for (int l = in.next() % 4; l > 0; --l) {
        summary_lesson lesson{};
        lesson.key.fill(0xFF);
        const int unit = in.next(), number = in.next(), names = in.next();
        // A byte of 0xFF leaves the id at its 0xFFFF fill. Other bytes fall on 0 to 2, so that
        // lessons here and in the logs often meet on the same ids.
        if (unit != 0xFF) platform::put_le16(lesson.key.data() + key_unit_id, static_cast<std::uint16_t>(unit % 3));
        if (number != 0xFF) platform::put_le16(lesson.key.data() + key_lesson_id, static_cast<std::uint16_t>(number % 3));
        // The name field is cleared before its letter is set, so the letter is followed by zeros;
        // without the bit the field keeps its 0xFF fill.
        if (names & 1) std::memset(lesson.key.data() + key_unit_name, 0, 68), lesson.key[key_unit_name] = 'U';
        if (names & 2) std::memset(lesson.key.data() + key_lesson_name, 0, 68), lesson.key[key_lesson_name] = 'L';
        for (int a = in.next() % 4; a > 0; --a) {
            summary_activity activity{};
            activity.key.fill(0);
            const int id = in.next();
            // One byte drives three fields. For 0xC2 the code is 0x82, the qualifier is 3 from the
            // top two bits, and bit 0x40 marks the name with 0xFF. For 0x71 the code is 0x01 and
            // the qualifier 0xFF, because bits 0x10 and 0x20 are both set.
            activity.key[key_activity_code] = static_cast<std::uint8_t>(id & 0x8F);
            activity.key[key_activity_qualifier] = (id & 0x30) == 0x30 ? 0xFF : static_cast<std::uint8_t>(id >> 6);
            if (id & 0x40) activity.key[key_activity_name] = 0xFF;
            for (int r = in.next() % 8; r > 0; --r) {
                result_entry e{};
                const int index = in.next();
                // With bit 8 set, 201 gives 65534 and 255 gives 65480. In the other case the
                // remainder can equal students or students + 1, just beyond the roster; adding 2
                // also keeps the divisor above zero when the roster is empty.
                e.roster_index = static_cast<std::uint16_t>((mode & 8) && index > 200 ? 0xFFFF - (index - 200)
                                                                                      : index % (students + 2));
                e.scored_runs = static_cast<std::uint16_t>(in.next() % 4);
                e.average_score = static_cast<std::uint16_t>(in.next());
                activity.results.push_back(e);
            }
            lesson.activities.push_back(activity);
        }
        c.lessons.push_back(lesson);
    }
    write_summary_records(c, &bytes);
    return bytes;
}

std::vector<std::uint8_t> make_log(input& in) {
    using namespace formats;
    std::vector<std::uint8_t> bytes;
    // "MATH" and "math" have the same program key, so a change between them must still lead to one
    // summary, the one the generated MATH.SUM starts.
    const char* programs[] = {"MATH", "READ", "math"};
    for (int b = in.next() % 5; b > 0 && in.more(); --b) {
        // One byte sets both parts of the start time: 61 gives 13:01. The end hour is drawn
        // separately and may lie before the start.
        const int start = in.next();
        log_block_builder block(programs[in.next() % 3], start % 24, start % 60, in.next() % 24, 0);
        if (in.next() & 1) block.text(TUPLE_PROGRAM_TITLE, std::string(static_cast<std::size_t>(30 + in.next() % 20), 'P'));
        for (int a = in.next() % 4; a > 0; --a) {
            const int unit = in.next(), lesson = in.next(), id = in.next(), names = in.next();
            // The ids are reduced as in make_summary, so activities can land on lessons the
            // summary already holds as well as on new ones.
            activity_record r = blank_activity(unit == 0xFF ? 0xFFFF : static_cast<std::uint16_t>(unit % 3),
                                               lesson == 0xFF ? 0xFFFF : static_cast<std::uint16_t>(lesson % 3),
                                               static_cast<std::uint8_t>(id & 0x8F),
                                               (id & 0x30) == 0x30 ? 0xFF : static_cast<std::uint8_t>(id >> 6));
            r.score = static_cast<std::uint8_t>(in.next());
            block.activity(r);
            if (names & 1) block.text(TUPLE_UNIT_NAME, "U");
            if (names & 2) block.text(TUPLE_LESSON_NAME, "L");
            if (names & 4) block.text(TUPLE_ACTIVITY_NAME, "");
        }
        block.append_to(&bytes);
    }
    // The cut falls wherever half the length is, possibly inside a record. Once the input has run
    // out, next() gives 0 and the log stays whole.
    if (in.next() == 0xAB) bytes.resize(bytes.size() / 2);  // a damaged log now and then
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::fuzz::use_own_semaphores();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in{data, size};
    const int mode = in.next();
    // The summary and the logs are drawn from one cursor, in this order, before either store runs,
    // so both stores start from identical bytes.
    const std::vector<std::uint8_t> summary = make_summary(in, mode);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> logs;
    for (int n = 1 + in.next() % 3; n > 0; --n) {
        const int k = in.next() % 6;
        // The six possible ids are "A", "BB", "CBB", "D", "EB" and "FBB". Two logs may draw the
        // same one and so the same file name; both directories then see the same writes in the
        // same order.
        const std::string id = std::string(1, static_cast<char>('A' + k)) + std::string(static_cast<std::size_t>(k % 3), 'B');
        logs.push_back({formats::user_file_name(id, '@'), make_log(in)});
    }
    std::map<std::string, std::string> results[2];
    for (int k = 0; k < 2; ++k) {
        const fs::path dir = platform::fuzz::scratch_dir() / (k == 0 ? "reference" : "fast");
        // Files left by the previous input would otherwise be folded again or turn up in the
        // comparison.
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!platform::fuzz::write_file(dir / "MATH.SUM", summary.data(), summary.size())) std::abort();
        for (const auto& [name, bytes] : logs)
            if (!platform::fuzz::write_file(dir / name, bytes.data(), bytes.size())) std::abort();
        // The slash is needed because the run appends file names to the prefix directly. Using one
        // directory for logs and summaries means that logs are not deleted, so they are compared
        // too.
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
    // Aborting is how the fuzzer learns of a difference and keeps the input that caused it.
    if (results[0] != results[1]) std::abort();
    return 0;
}
