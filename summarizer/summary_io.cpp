/*
 * Turns summary files into records and back, and does the raw file work in between. A load reads
 * the whole file into memory before any record is decoded. A save goes the other way: the records
 * are encoded first and the finished bytes written afterwards, so a record that cannot be encoded
 * is found before a file is created. Failures of encoding, writing and flushing show their box
 * here, whereas a failed open only comes back as a DOS code.
 */
#include "summarizer/summary_io.h"

#include <cstring>
#include <vector>

#include "formats/user_id.h"
#include "platform/ascii.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "summarizer/messages.h"

namespace summarizer {

std::string directory_of(const std::string& prefix) {
    const std::size_t end = prefix.find_last_of("\\/:");
    // Cutting after the mark keeps it in the result: "SUMS\A" gives "SUMS\" and "C:A" gives "C:".
    return end == std::string::npos ? std::string(".") : prefix.substr(0, end + 1);
}

std::string summary_path_for(const std::string& directory, const std::string& program) {
    // "ARITHMETIC" becomes "ARITHMET.SUM", so programs that share their first eight characters
    // share a summary, just as they share a program_key.
    return directory + program.substr(0, 8) + ".SUM";
}

std::string temporary_path_for(const std::string& directory, const std::string& program) {
    return directory + program.substr(0, 8) + ".TMP";
}

int program_name_error(const std::string& program) {
    // This comes first because the name is appended to the directory as it stands, and a separator
    // or colon in it would lead the path elsewhere.
    if (program.find_first_of("\\/:") != std::string::npos) return platform::dos_path_not_found;
    return platform::dos_name_error(program);
}

std::string program_key(const std::string& program) {
    std::string key = program.substr(0, 8);
    for (char& c : key)
        c = platform::ascii_upper(c);  // as file names are matched
    return key;
}

formats::roster_id student_of_log(const std::string& file_name) {
    const std::string id = formats::user_id_from_file_name(file_name);
    formats::roster_id student;
    // The copy has a fixed length, so the id must be at least roster_id_size characters long.
    std::memcpy(student.data(), id.data(), formats::roster_id_size);
    return student;
}

namespace {

struct load_context {
    const std::string* path;
};

void report_load(void* context, formats::summary_problem problem, int dos_error) {
    report_summary_problem(*static_cast<load_context*>(context)->path, problem, dos_error);
}

}  // namespace

int load_summary_file(const std::string& path, formats::summary_contents* contents) {
    *contents = {};
    int handle = -1;
    int rc = platform::dos_open(path, platform::dos_read_write, false, &handle);
    if (rc == platform::dos_file_not_found) return 0;
    if (rc != 0) return rc;
    std::vector<std::uint8_t> bytes;
    int read_error = 0;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t got = 0;
        const int r = platform::dos_read(handle, chunk, sizeof chunk, &got);
        if (r != 0) {
            // The bytes read before the error are kept and decoded, with the error passed along;
            // the load still returns 0.
            read_error = r;
            break;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    platform::dos_close(handle);
    load_context context{&path};
    formats::read_summary_records(bytes.data(), bytes.size(), read_error, contents, report_load, &context);
    return 0;
}

bool encode_summary(const std::string& path, const formats::summary_contents& contents,
                    std::vector<std::uint8_t>* bytes) {
    bytes->clear();
    if (formats::write_summary_records(contents, bytes)) return true;
    show_error(summary_too_large_text(path), true);
    return false;
}

write_result write_whole_file(const std::string& path, const std::vector<std::uint8_t>& bytes,
                              flush_timing flush) {
    int handle = -1;
    int rc = platform::dos_create(path, 0, false, &handle);
    if (rc != 0) {
        report_file_error(path, rc);
        return write_result::failed;
    }
    std::size_t written = 0;
    rc = platform::dos_write(handle, bytes.data(), bytes.size(), &written);
    // A short write skips the flush and leaves rc at 0, which is how it reaches the disk-full box
    // below.
    if (rc == 0 && written == bytes.size())
        rc = flush == flush_timing::now ? platform::dos_commit(handle) : platform::dos_start_commit(handle);
    const int close_rc = platform::dos_close(handle);
    // A close error counts only when nothing failed earlier, so the box names the first error.
    if (rc == 0) rc = close_rc;
    if (rc != 0) {
        report_file_error(path, rc);
        return write_result::failed;
    }
    if (written != bytes.size()) {
        show_error(disk_full_text(path), true);
        return write_result::disk_full;
    }
    return write_result::written;
}

bool flush_written_file(const std::string& path) {
    const int rc = platform::dos_commit_file(path);
    if (rc != 0) report_file_error(path, rc);
    return rc == 0;
}

}  // namespace summarizer
