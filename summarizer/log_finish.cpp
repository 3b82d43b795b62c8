#include "summarizer/log_finish.h"

#include <vector>

#include "formats/log_cursor.h"
#include "platform/dos_files.h"
#include "summarizer/messages.h"
#include "summarizer/semaphore_hold.h"
#include "summarizer/summary_io.h"

namespace summarizer {
namespace {

void remove_if_there(const std::string& path) {
    const int rc = platform::dos_delete(path);
    if (rc != platform::dos_ok && rc != platform::dos_file_not_found) report_file_error(path, rc);
}

// Reads a whole file; false after the file error box.
bool read_whole(const std::string& path, std::vector<std::uint8_t>* bytes) {
    int read_error = 0;
    int rc = formats::read_log_file(path, bytes, &read_error);
    if (rc == 0) rc = read_error;
    if (rc != 0) report_file_error(path, rc);
    return rc == 0;
}

// Writes the new content beside the file and renames it over the file.
log_step replace_file(const std::string& path, const std::string& temporary,
                      const std::vector<std::uint8_t>& bytes, bool* replaced) {
    *replaced = false;
    if (write_whole_file(temporary, bytes) != write_result::written) {
        platform::dos_delete(temporary);
        return log_step::pending;
    }
    const int rc = platform::dos_replace(temporary, path);
    if (rc != platform::dos_ok) {
        report_file_error(path, rc);
        platform::dos_delete(temporary);
        return log_step::pending;
    }
    *replaced = true;
    return log_step::done;
}

// The bytes read go to the end of the "!" file, unless that was done: the
// "!" file then has another length than at the commit (adding makes it
// longer; only the summarizer writes "!" files).
log_step archive(const std::string& kept_path, const formats::commit_log& entry,
                 const std::vector<std::uint8_t>& log_bytes) {
    std::vector<std::uint8_t> bytes;
    platform::file_stamp stamp;
    const bool there = platform::dos_file_stamp(kept_path, &stamp) == platform::dos_ok;
    if (entry.archive_length < 0) {
        if (there) return log_step::done;
    } else {
        if (!there || stamp.size != entry.archive_length) return log_step::done;
        if (!read_whole(kept_path, &bytes)) return log_step::pending;
    }
    bytes.insert(bytes.end(), log_bytes.begin(), log_bytes.begin() + entry.read_length);
    bool replaced = false;
    const log_step step = replace_file(kept_path, with_last_character(kept_path, '%'), bytes, &replaced);
    if (replaced) show_error(log_kept_as_text(with_last_character(entry.name, '!')), true);
    return step;
}

log_step finish_held_log(const std::string& path, const formats::commit_log& entry) {
    platform::file_stamp stamp;
    if (platform::dos_file_stamp(path, &stamp) != platform::dos_ok) return log_step::done;
    if (stamp.size < static_cast<std::int64_t>(entry.read_length)) return log_step::done;
    // The same file, untouched since the run read it; otherwise its first
    // bytes must still be the ones read (a log written meanwhile keeps what
    // was added; one already cut or replaced is left alone).
    const bool unchanged = stamp.device == entry.device && stamp.serial == entry.serial &&
                           stamp.size == static_cast<std::int64_t>(entry.read_length) &&
                           stamp.modified_ns == entry.modified_ns;
    std::vector<std::uint8_t> bytes;
    const bool whole_delete = unchanged && entry.kept.empty() && !entry.archive;
    if (!whole_delete) {
        if (!read_whole(path, &bytes)) return log_step::pending;
        if (bytes.size() < entry.read_length) return log_step::done;
        if (!unchanged && !formats::same_content(entry.content_check, bytes.data(), entry.read_length))
            return log_step::done;
    }
    if (entry.archive && archive(with_last_character(path, '!'), entry, bytes) == log_step::pending)
        return log_step::pending;
    // What stays: the blocks that did not reach a summary, then whatever was
    // written after the run read the log.
    std::vector<std::uint8_t> rest;
    for (const formats::kept_block& k : entry.kept)
        rest.insert(rest.end(), bytes.begin() + k.offset, bytes.begin() + k.offset + k.length);
    if (bytes.size() > entry.read_length) rest.insert(rest.end(), bytes.begin() + entry.read_length, bytes.end());
    if (rest.empty()) {
        const int rc = platform::dos_delete(path);
        if (rc == platform::dos_ok) return log_step::done;
        report_file_error(path, rc);
        return log_step::pending;
    }
    bool replaced = false;
    const log_step step = replace_file(path, with_last_character(path, '$'), rest, &replaced);
    if (replaced && !entry.kept.empty()) show_error(log_kept_text(entry.name), true);
    return step;
}

}  // namespace

std::string with_last_character(const std::string& name, char last) {
    std::string out = name;
    if (!out.empty()) out.back() = last;
    return out;
}

log_step finish_log(const std::string& log_directory, const formats::commit_log& entry) {
    const std::string path = log_directory + "/" + entry.name;
    semaphore_hold hold;
    // As when the report program deletes a log, a semaphore that cannot be
    // had does not stop the step: the check of the bytes still guards it.
    if (hold.try_take(entry.name) != 0) hold.wait(longest_wait_ticks);
    const log_step step = finish_held_log(path, entry);
    // Temporaries of a step stopped part way; a log that is only deleted
    // has none.
    if (entry.archive || !entry.kept.empty()) {
        remove_if_there(with_last_character(path, '$'));
        remove_if_there(with_last_character(path, '%'));
    }
    return step;
}

}  // namespace summarizer
