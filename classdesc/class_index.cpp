/*
 * Guards, reads, checks and rewrites the class index. A rename needs a fixed order: an index_hold
 * is made first, load_index reads the file into records, the uniqueness and resume checks look at
 * those records, rename_in_index changes them in memory, and save_index writes them back. The hold
 * must live until the save is done, since neither load_index nor save_index takes the write
 * semaphore itself. Loading takes a second semaphore, named by the index's own path, just for the
 * read.
 */
#include "classdesc/class_index.h"

#include "classdesc/messages.h"
#include "classdesc/file_rewrite.h"
#include "classdesc/text.h"
#include "platform/dos_files.h"
#include "toolkit/toolkit.h"

namespace classdesc {
namespace {

bool owned_by(const formats::index_record& record, const std::string& owner_key) {
    // The key is matched against the start of the owner text, and letter case counts here, unlike
    // in the description.
    return record.owner_text.compare(0, owner_key.size(), owner_key) == 0;
}

bool is_own_record(const formats::index_record& record, const std::string& owner_key,
                   const std::string& description) {
    return same_blind(record.description, description) && owned_by(record, owner_key);
}

// A missing index offers a way out; any other failure is the DOS error box.
void report_index_open_failure(int code, const std::string& path) {
    if (code != platform::dos_file_not_found) {
        report_dos_error(code, path);
        return;
    }
    toolkit::remove_message();
    std::string text = dos_error_text(code, path);
    const char e = toolkit::markup_escape(text);
    text +=
        std::string{e, 'n', e, 'n'} + "Press any key to try again." + e + "b[Esc]=Exit" + e + "b";
    toolkit::show_message(text.c_str(), text.size(), e, 'E');
    const int key = toolkit::wait_key();
    toolkit::remove_message();
    // Any key but Esc returns to the loop in load_index, which opens the file again.
    if (key == toolkit::key_esc) {
        end_program(exit_failed);
    }
}

}  // namespace

index_hold::index_hold(const editor_paths& paths) {
    const std::string name = paths.index_backup_path();
    if (toolkit::semaphore_open(name.c_str(), 1, &handle_) != 0) {
        report_dos_error(code_not_protected, name);
    }
    if (toolkit::semaphore_wait(handle_, index_write_timeout) != 0) {
        // No destructor runs for an object whose constructor has not finished, so the handle is
        // closed here before the box ends the program.
        toolkit::semaphore_close(handle_);
        report_dos_error(code_not_protected, name);
    }
}

index_hold::~index_hold() {
    toolkit::semaphore_signal(handle_);
    toolkit::semaphore_close(handle_);
}

index_records load_index(const editor_paths& paths) {
    const std::string path = paths.index_path();
    int handle = 0;
    for (int rc; (rc = platform::dos_open(path, platform::dos_read_only, false, &handle)) != 0;) {
        report_index_open_failure(rc, path);
    }
    std::uint32_t semaphore = 0;
    if (toolkit::semaphore_open(path.c_str(), 1, &semaphore) != 0 ||
        toolkit::semaphore_wait(semaphore, index_read_timeout) != 0) {
        report_dos_error(code_not_protected, path);
    }
    std::string bytes;
    char buffer[formats::index_record_size * 64];
    for (;;) {
        std::size_t got = 0;
        const int rc = platform::dos_read(handle, buffer, sizeof buffer, &got);
        if (rc != 0) {
            // The box ends the program unless the error may pass; then the
            // same read is tried again.
            report_dos_error(rc, path);
            continue;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    const int rc = platform::dos_close(handle);
    if (rc != 0) report_dos_error(rc, path);
    toolkit::semaphore_signal(semaphore);
    toolkit::semaphore_close(semaphore);
    // Records are cut only from the gathered bytes, so a read may end inside one. A partial last
    // record counts too: two full records and one byte give three.
    return formats::read_index_records(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size());
}

bool description_is_unique(const index_records& records, const std::string& new_description) {
    for (const formats::index_record& r : records) {
        // The class's own record is not excepted, so a change of letter case alone, "Math" to
        // "MATH", does not count as unique.
        if (same_blind(r.description, new_description)) return false;
    }
    return true;
}

bool resumes_cut_short_rename(const index_records& records, const std::string& teacher_id,
                              const std::string& current_description,
                              const std::string& new_description,
                              const std::vector<std::string>& other_class_descriptions) {
    const std::string owner = formats::index_owner_key(teacher_id);
    int carriers = 0;
    for (const formats::index_record& r : records) {
        if (same_blind(r.description, new_description)) {
            if (!owned_by(r, owner)) return false;
            ++carriers;
        }
        // A record still under the current description shows that the index was not yet renamed
        // for this class, so there is nothing to resume.
        if (is_own_record(r, owner, current_description)) return false;
    }
    for (const std::string& d : other_class_descriptions) {
        if (same_blind(trim_trailing_blanks(d), new_description)) return false;
    }
    // Without a carrier no rename was begun; with two or more it is unclear which one is this
    // class's.
    return carriers == 1;
}

bool holds_own_record(const index_records& records, const std::string& teacher_id,
                      const std::string& description) {
    const std::string owner = formats::index_owner_key(teacher_id);
    for (const formats::index_record& r : records) {
        if (is_own_record(r, owner, description)) return true;
    }
    return false;
}

void rename_in_index(index_records& records, const std::string& teacher_id,
                     const std::string& old_description, const std::string& new_description) {
    const std::string owner = formats::index_owner_key(teacher_id);
    for (formats::index_record& r : records) {
        if (is_own_record(r, owner, old_description)) r.description = new_description;
    }
    // New descriptions can break the order, so the records are sorted again. The predicate is true
    // when a compares greater than b, the reverse of what std::sort takes.
    shell_sort(records, [](const formats::index_record& a, const formats::index_record& b) {
        return compare_blind(a.description, b.description, formats::index_description_size) > 0;
    });
}

bool save_index(const editor_paths& paths, const index_records& records) {
    std::string bytes(records.size() * formats::index_record_size, '\0');
    for (std::size_t i = 0; i < records.size(); ++i) {
        formats::write_index_record(records[i], reinterpret_cast<std::uint8_t*>(bytes.data()) +
                                                    i * formats::index_record_size);
    }
    std::string failed_path;
    // The backup path is also the name of the semaphore behind index_hold, so callers that keep
    // the hold do not write this backup at the same time.
    const int rc = replace_file(paths.index_path(), paths.index_backup_path(), bytes, &failed_path);
    if (rc != 0) {
        report_dos_error(rc, failed_path);
        return false;
    }
    return true;
}

}  // namespace classdesc
