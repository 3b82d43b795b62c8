// The commit record of a summarizer run: written in the summary directory
// once every new summary is on the disk beside its old one, it says what is
// left to do to finish the run (which temporary files replace which
// summaries, and what becomes of each log), so that a run that stops part
// way is finished by the next one, each step done once.
//
// Layout (little-endian): "TOVCOMMT", the 32-bit length of the whole record,
// the log directory, the summaries, the logs, and a 64-bit check value of
// everything before it. A record that is cut short or fails its check was
// never committed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

// An 8.3 name that no log, summary, kept log or temporary pattern matches.
constexpr const char* commit_record_name = "TOVTALLY.CMT";

struct commit_summary {
    std::string temporary_name;  // in the summary directory
    std::string summary_name;
};

struct kept_block {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

struct commit_log {
    std::string name;  // file name in the log directory
    // The log as it was read: its length, the check value of its bytes, and
    // its device, serial number and time, which spare reading it again when
    // they are unchanged.
    std::uint32_t read_length = 0;
    std::uint64_t device = 0;
    std::uint64_t serial = 0;
    std::int64_t modified_ns = 0;
    std::uint64_t content_check = 0;  // content_check below
    // Run blocks (inside the bytes read) that did not reach a summary and
    // stay in the log, in order; the bytes after read_length stay too.
    std::vector<kept_block> kept;
    // The bytes read go to the end of the "!" file; its length at the commit
    // (-1: there was none).
    bool archive = false;
    std::int64_t archive_length = -1;
};

struct commit_record {
    std::string log_directory;  // native absolute path
    std::vector<commit_summary> summaries;
    std::vector<commit_log> logs;
};

std::vector<std::uint8_t> encode_commit_record(const commit_record& record);

// False when the bytes are not one whole record that passes its check, or
// when a name in it is not a plain file name. Never reads past `size`.
bool decode_commit_record(const std::uint8_t* data, std::size_t size, commit_record* record);

// The check value of bytes (64-bit, FNV-1a over 8-byte words).
std::uint64_t check_value(const std::uint8_t* data, std::size_t size);

// The check value of a log's bytes as the run read them: the step of
// check_value over four interleaved runs of 8-byte words, which the
// processor takes side by side (twice as fast over the many megabytes of a
// class's logs).
std::uint64_t content_check(const std::uint8_t* data, std::size_t size);

// Whether bytes are the ones a commit_log's check was taken of. Records of
// earlier versions hold check_value of the bytes: either is taken.
bool same_content(std::uint64_t check, const std::uint8_t* data, std::size_t size);

}  // namespace formats
