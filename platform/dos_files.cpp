// DOS file handles over native file descriptors: text and binary modes, DOS
// error codes, attributes, file date and time, the fault hook and the notes
// to the page cache model.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/dos_files.h"
#include "platform/dos_internal.h"
#include "platform/dos_names.h"
#include "platform/drives.h"
#include "platform/back_end.h"

namespace platform {
namespace {

constexpr int first_file_handle = 5;
// Limits the table to handles 5 to 254; add_file refuses the next one with
// dos_too_many_open_files.
constexpr int handle_slots = 250;
constexpr std::size_t text_buffer_size = 4096;
constexpr unsigned char ctrl_z = 0x1A;

// One open DOS handle. In text mode the descriptor's position runs ahead of the caller's by end -
// start bytes, which drop_read_ahead takes back before a write or a seek.
struct open_file {
    int fd = -1;
    bool text = false;
    // Set by dos_write and not cleared again; dos_close asks the fault hook about such handles
    // only.
    bool written = false;
    // The native path at the time of opening, passed to the fault hook. A rename does not update
    // it.
    std::string path;
    // Text mode reading: bytes read ahead from the file, [start, end).
    std::vector<unsigned char> buffer;
    std::size_t start = 0;
    std::size_t end = 0;
    // Once set, text reads deliver nothing more until dos_seek clears it.
    bool at_ctrl_z = false;
};

// Slot i belongs to handle i + 5. Closing empties a slot but does not erase it, so the other
// handles keep their numbers.
std::vector<std::optional<open_file>> files;
fault_hook current_hook = nullptr;

// Handles 0 to 2, all in binary mode, so line ends pass through them unchanged.
open_file standard_streams[3] = {{0, false, false, "<stdin>"},
                                 {1, false, false, "<stdout>"},
                                 {2, false, false, "<stderr>"}};

// Handles 3 and 4 belong to nothing and give nullptr, like closed ones. The pointer for a file in
// the table holds only until add_file grows the table or the handle is closed.
open_file* lookup(int handle) {
    if (handle >= 0 && handle < 3) {
        return &standard_streams[handle];
    }
    // For handle 3 this wraps round to a huge index, but the next test rejects the handle before
    // the index is used.
    std::size_t index = static_cast<std::size_t>(handle - first_file_handle);
    if (handle < first_file_handle || index >= files.size() || !files[index]) {
        return nullptr;
    }
    return &*files[index];
}

// Takes over the descriptor: it is stored, or closed when the table is full, so callers must not
// close it themselves. The lowest free slot goes first: with 5 and 7 open, the next file gets 6.
int add_file(open_file file, int* handle) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]) {
            files[i] = std::move(file);
            *handle = first_file_handle + static_cast<int>(i);
            return dos_ok;
        }
    }
    if (files.size() >= handle_slots) {
        close(file.fd);
        return dos_too_many_open_files;
    }
    files.push_back(std::move(file));
    *handle = first_file_handle + static_cast<int>(files.size() - 1);
    return dos_ok;
}

// The owner's write bit stands for the DOS read-only attribute. It is tested whoever runs the
// process, so a read-only file is refused even to root, whom the kernel would let write.
bool owner_may_write(const struct stat& st) { return (st.st_mode & S_IWUSR) != 0; }

// Gives back to the file the bytes read ahead in text mode, so that the
// descriptor's position is the caller's position again.
int drop_read_ahead(open_file* f) {
    // With 4096 bytes read and 100 of them handed out, the descriptor moves back 3996. Binary
    // handles have start and end at 0 and skip this. When the seek fails the bytes stay in the
    // buffer.
    if (f->end > f->start) {
        off_t back = static_cast<off_t>(f->end - f->start);
        if (lseek(f->fd, -back, SEEK_CUR) < 0) {
            return detail::dos_error_from_errno(errno);
        }
    }
    f->start = f->end = 0;
    return dos_ok;
}

// Reads more bytes behind the unread ones; false at the end of the file.
bool fill(open_file* f, int* error) {
    // The buffer is allocated at the first text read, so binary handles carry none.
    if (f->buffer.size() != text_buffer_size) {
        f->buffer.assign(text_buffer_size, 0);
    }
    // Unread bytes move to the front, which keeps a '\r' at the end of the buffer next to the byte
    // that follows it in the file.
    if (f->start > 0) {
        std::memmove(f->buffer.data(), f->buffer.data() + f->start, f->end - f->start);
        f->end -= f->start;
        f->start = 0;
    }
    for (;;) {
        // read_text calls with at most one unread byte left, so there is always room and a result
        // of 0 means the end of the file, not a full buffer.
        ssize_t n = read(f->fd, f->buffer.data() + f->end, text_buffer_size - f->end);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            *error = detail::dos_error_from_errno(errno);
            return false;
        }
        f->end += static_cast<std::size_t>(n);
        // The end of the file leaves *error alone, which is how read_text tells it from a failed
        // read.
        return n > 0;
    }
}

// Hands out bytes with each "\r\n" turned into '\n' and stops at Ctrl-Z. The count is of
// translated bytes: the file bytes "A\r\nB" satisfy a request for 3. A '\r' without '\n' behind it
// is passed on as it is.
int read_text(open_file* f, unsigned char* out, std::size_t count, std::size_t* got) {
    std::size_t n = 0;
    int error = dos_ok;
    while (n < count && !f->at_ctrl_z) {
        if (f->start == f->end && !fill(f, &error)) {
            break;
        }
        unsigned char c = f->buffer[f->start];
        // The Ctrl-Z is not consumed, so drop_read_ahead puts the descriptor back in front of it.
        if (c == ctrl_z) {
            f->at_ctrl_z = true;
            break;
        }
        if (c == '\r') {
            // A '\r' that ends the buffer can't be judged without the next byte. At the end of the
            // file fill reports no error and the '\r' goes out alone; after a failed read the loop
            // stops with the '\r' still unread.
            if (f->start + 1 == f->end && !fill(f, &error) && error != dos_ok) {
                break;
            }
            if (f->start + 1 < f->end && f->buffer[f->start + 1] == '\n') {
                // Skips the '\r'; the increment below then skips the '\n', so two file bytes
                // become one.
                ++f->start;
                c = '\n';
            }
        }
        ++f->start;
        out[n++] = c;
    }
    *got = n;
    // An error met after some bytes were delivered gives a short count and dos_ok; the next call
    // tries the file again.
    return n > 0 ? dos_ok : error;
}

// Writes all bytes unless the disk fills up; *done counts what was stored.
int write_all(int fd, const unsigned char* data, std::size_t count, std::size_t* done) {
    std::size_t n = 0;
    while (n < count) {
        ssize_t w = write(fd, data + n, count - n);
        if (w < 0 && errno == EINTR) {
            continue;
        }
        if (w < 0) {
            *done = n;
            // A full disk is no error here: the caller learns of it from the short count, as DOS
            // programs expect. This must come before dos_error_from_errno, which would turn ENOSPC
            // into dos_access_denied.
            if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
                return dos_ok;
            }
            return detail::dos_error_from_errno(errno);
        }
        // A write that stores nothing ends the loop, which would otherwise repeat without end.
        if (w == 0) {
            break;
        }
        n += static_cast<std::size_t>(w);
    }
    *done = n;
    return dos_ok;
}

int open_native(const std::string& native, int flags, mode_t mode, bool text, int* handle) {
    // O_CLOEXEC keeps the descriptor from programs started by exec.
    int fd = open(native.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) {
        return detail::dos_error_from_errno(errno);
    }
    open_file f;
    f.fd = fd;
    f.text = text;
    f.path = native;
    return add_file(std::move(f), handle);
}

// The status of the entry that resolve_entry found, following a link: the
// lookup's own when the entry is no link. False when it cannot be had.
bool status_of(const std::string& native, const struct stat& entry, bool exists, struct stat* st) {
    // The status found by the lookup saves a second system call. A link, or an entry the lookup
    // did not report, goes to stat, whose errno resolve_existing reads after a false result; so no
    // other call may follow it here.
    if (exists && !S_ISLNK(entry.st_mode)) {
        *st = entry;
        return true;
    }
    return stat(native.c_str(), st) == 0;
}

// Serves dos_create and dos_create_new. Every refusal, the fault hook's included, comes before the
// open, because O_TRUNC empties an existing file at once.
int create_file(const std::string& path, int attributes, bool text, bool must_be_new,
                int* handle) {
    std::string native;
    struct stat entry {};
    bool exists = false;
    int rc = dos_name_error(last_component(path));
    if (rc == dos_ok) {
        rc = detail::resolve_entry(path, &native, &entry, &exists);
    }
    if (rc != dos_ok) {
        return rc;
    }
    struct stat st {};
    // When no status can be had, the entry is taken as new and the open below decides.
    if (status_of(native, entry, exists, &st)) {
        if (must_be_new || S_ISDIR(st.st_mode) || !owner_may_write(st)) {
            return dos_access_denied;
        }
    }
    rc = detail::ask_fault_hook(file_op::create, native);
    if (rc != dos_ok) {
        return rc;
    }
    // The mode limits later opens, not the descriptor being created, so even 0444 gives a handle
    // that can write. The process's umask still applies.
    mode_t mode = (attributes & attr_read_only) ? 0444 : 0666;
    // O_EXCL covers the time since the lookup: a file that appeared meanwhile makes the open fail
    // with EEXIST, which also becomes dos_access_denied.
    int flags = O_RDWR | O_CREAT | (must_be_new ? O_EXCL : O_TRUNC);
    detail::cache_note_create(native);
    rc = open_native(native, flags, mode, text, handle);
    if (rc == dos_ok) detail::cache_note_created(lookup(*handle)->fd);
    if (rc == dos_ok && (attributes & attr_read_only)) {
        // The handle stays writable; the file is read-only for later opens.
        int fd = lookup(*handle)->fd;
        struct stat now {};
        // The mode given to open counts only for a new file; one that existed and was truncated
        // keeps its old mode, so its write bits are taken off here. 0644 becomes 0444.
        if (fstat(fd, &now) == 0) {
            fchmod(fd, now.st_mode & 07777 & ~(S_IWUSR | S_IWGRP | S_IWOTH));
        }
    }
    return rc;
}

}  // namespace

namespace detail {

// Several native errors share one DOS code. ENOENT gives file not found even when a directory on
// the way is missing, so dos_native_directory turns that code into path not found itself.
int dos_error_from_errno(int error_number) {
    switch (error_number) {
        case ENOENT:
            return dos_file_not_found;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return dos_path_not_found;
        case EMFILE:
        case ENFILE:
            return dos_too_many_open_files;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EEXIST:
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY:
        // Reached when a full disk stops a create or a mkdir; write_all deals with a full disk
        // before it comes here.
        case ENOSPC:
        case EDQUOT:
            return dos_access_denied;
        case EBADF:
            return dos_invalid_handle;
        case ENOMEM:
            return dos_insufficient_memory;
        case EXDEV:
            return dos_not_same_device;
        case EROFS:
            return dos_write_protected;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        // A server that no longer answers, or a stale network handle, is reported like a drive
        // without a disk.
        case ESTALE:
        case ETIMEDOUT:
        case EHOSTDOWN:
        case EHOSTUNREACH:
            return dos_drive_not_ready;
        // EIO and EINVAL, among others, end here.
        default:
            return dos_general_failure;
    }
}

// Without a hook the operation goes ahead. Callers treat a result other than dos_ok as the
// operation's error; dos_write also gives fault_disk_full a meaning of its own.
int ask_fault_hook(file_op op, const std::string& native_path) {
    return current_hook != nullptr ? current_hook(op, native_path) : dos_ok;
}

const cache_notes* page_cache = nullptr;

// For a path that is already native: there is no DOS name check and no lookup as in create_file.
// O_EXCL makes an existing entry fail with dos_access_denied.
int create_new_native(const std::string& native, unsigned mode, bool text, int* handle) {
    int rc = ask_fault_hook(file_op::create, native);
    if (rc != dos_ok) {
        return rc;
    }
    cache_note_create(native);
    rc = open_native(native, O_RDWR | O_CREAT | O_EXCL, static_cast<mode_t>(mode), text, handle);
    if (rc == dos_ok) cache_note_created(lookup(*handle)->fd);
    return rc;
}

// Packs local time into two DOS words: year since 1980, month and day in 7, 4 and 5 bits; hour,
// minute and half seconds in 5, 6 and 5. 15 March 2024, 13:45:30 gives (44 << 9) | (3 << 5) | 15 =
// 0x586F and (13 << 11) | (45 << 5) | 15 = 0x6DAF.
void dos_date_time(std::time_t when, std::uint16_t* date, std::uint16_t* time) {
    std::tm tm{};
    localtime_r(&when, &tm);
    int year = tm.tm_year + 1900;
    // A negative year would spoil the packed fields, so earlier times become 1 January 1980,
    // 00:00.
    if (year < 1980) {
        *date = (1 << 5) | 1;
        *time = 0;
        return;
    }
    // Seven bits reach 1980 + 127 = 2107; later times become 31 December 2107, 23:59:58, the last
    // that fits.
    if (year > 2107) {
        *date = static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31);
        *time = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
        return;
    }
    *date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    *time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

}  // namespace detail

// nullptr takes the hook away again. There is one hook for the whole process.
void set_fault_hook(fault_hook hook) { current_hook = hook; }

namespace {

// The native path of a DOS path that names an existing entry, and its
// status; 0 or a DOS error code.
int resolve_existing(const std::string& path, std::string* native, struct stat* st) {
    struct stat entry {};
    bool exists = false;
    int rc = detail::resolve_entry(path, native, &entry, &exists);
    if (rc != dos_ok) {
        return rc;
    }
    // For a missing entry status_of fails in stat, and its ENOENT becomes dos_file_not_found.
    return status_of(*native, entry, exists, st) ? dos_ok : detail::dos_error_from_errno(errno);
}

// resolve_existing for a name that DOS would open.
int resolve_to_open(const std::string& path, std::string* native, struct stat* st) {
    // The name is checked before the disk is touched, so a name that DOS refuses gets that error
    // whether or not such a file exists.
    int rc = dos_name_error(last_component(path));
    return rc != dos_ok ? rc : resolve_existing(path, native, st);
}

}  // namespace

// Opens what exists and never creates. The access value is judged first, so a bad one gives
// dos_invalid_access even for a missing file.
int dos_open(const std::string& path, int access, bool text, int* handle) {
    int flags = 0;
    switch (access) {
        case dos_read_only:
            flags = O_RDONLY;
            break;
        case dos_write_only:
            flags = O_WRONLY;
            break;
        case dos_read_write:
            flags = O_RDWR;
            break;
        default:
            return dos_invalid_access;
    }
    std::string native;
    struct stat st {};
    int rc = resolve_to_open(path, &native, &st);
    if (rc != dos_ok) {
        return rc;
    }
    // Reading a read-only file is allowed; write access to it is refused here, before the kernel
    // is asked. Directories can't be opened at all.
    if (S_ISDIR(st.st_mode) || (access != dos_read_only && !owner_may_write(st))) {
        return dos_access_denied;
    }
    return open_native(native, flags, 0, text, handle);
}

// Opens for reading, and only regular files: directories, devices and FIFOs are refused with
// dos_access_denied, whereas dos_open turns away directories alone.
int dos_open_file(const std::string& path, bool text, int* handle) {
    std::string native;
    struct stat st {};
    int rc = resolve_to_open(path, &native, &st);
    if (rc != dos_ok) {
        return rc;
    }
    // Tested before the open, since opening a device can have effects of its own.
    if (!S_ISREG(st.st_mode)) {
        return dos_access_denied;
    }
    // Opened without blocking, in case a FIFO took the file's place since
    // the lookup, and checked again on the descriptor itself.
    int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return detail::dos_error_from_errno(errno);
    }
    // O_NONBLOCK was wanted for the open alone; it is removed so that later reads behave as on
    // handles from dos_open.
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return dos_access_denied;
    }
    open_file f;
    f.fd = fd;
    f.text = text;
    f.path = native;
    return add_file(std::move(f), handle);
}

// An existing file is emptied, unless it is read-only.
int dos_create(const std::string& path, int attributes, bool text, int* handle) {
    return create_file(path, attributes, text, false, handle);
}

// An existing entry, even an empty file, is refused with dos_access_denied.
int dos_create_new(const std::string& path, int attributes, bool text, int* handle) {
    return create_file(path, attributes, text, true, handle);
}

int dos_read(int handle, void* buffer, std::size_t count, std::size_t* got) {
    *got = 0;
    open_file* f = lookup(handle);
    if (f == nullptr) {
        return dos_invalid_handle;
    }
    auto* out = static_cast<unsigned char*>(buffer);
    if (f->text) {
        return read_text(f, out, count, got);
    }
    for (;;) {
        // One successful system call ends a binary read, so *got can be below count, on a pipe for
        // example; 0 with dos_ok is the end of the file.
        ssize_t n = read(f->fd, out, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return detail::dos_error_from_errno(errno);
        }
        *got = static_cast<std::size_t>(n);
        return dos_ok;
    }
}

int dos_write(int handle, const void* buffer, std::size_t count, std::size_t* written) {
    *written = 0;
    // Captured output counts as fully written and ends here, before the handle is looked up or the
    // fault hook asked.
    if (capture_console_output(handle, buffer, count)) {
        *written = count;
        return dos_ok;
    }
    open_file* f = lookup(handle);
    if (f == nullptr) {
        return dos_invalid_handle;
    }
    int rc = detail::ask_fault_hook(file_op::write, f->path);
    if (rc == fault_disk_full) {
        // The disk fills up half way through the write.
        count /= 2;
        // The rest then runs as a normal write: of 100 bytes, 50 are stored and the caller sees
        // dos_ok with *written at 50.
        rc = dos_ok;
    }
    if (rc != dos_ok) {
        return rc;
    }
    // Without this a write after a text read would land behind the bytes read ahead, up to 4096
    // past the caller's position.
    rc = drop_read_ahead(f);
    if (rc != dos_ok) {
        return rc;
    }
    // Set before the write is tried, so that dos_close asks the hook even when the write fails.
    f->written = true;
    detail::cache_note_write(f->fd);
    const auto* in = static_cast<const unsigned char*>(buffer);
    if (!f->text) {
        return write_all(f->fd, in, count, written);
    }
    // Each '\n' goes out as "\r\n". The reservation allows for one line end in eight bytes; with
    // more of them the vector simply grows.
    std::vector<unsigned char> expanded;
    expanded.reserve(count + count / 8 + 1);
    for (std::size_t i = 0; i < count; ++i) {
        if (in[i] == '\n') {
            expanded.push_back('\r');
        }
        expanded.push_back(in[i]);
    }
    std::size_t done = 0;
    rc = write_all(f->fd, expanded.data(), expanded.size(), &done);
    // Count the caller's bytes whose whole translation reached the file.
    std::size_t stored = 0;
    // "a\nb" expands to four bytes. If two of them were stored, 'a' counts, but '\n' needs out =
    // 3, so *written is 1 although its '\r' is already in the file.
    for (std::size_t i = 0, out = 0; i < count; ++i) {
        out += in[i] == '\n' ? 2 : 1;
        if (out > done) {
            break;
        }
        stored = i + 1;
    }
    *written = stored;
    // After an error part way, *written still holds what was stored before it.
    return rc;
}

int dos_seek(int handle, long offset, int origin, long* position) {
    open_file* f = lookup(handle);
    if (f == nullptr) {
        return dos_invalid_handle;
    }
    // An unknown origin falls through to SEEK_END here, but the next test rejects it before whence
    // is used.
    int whence = origin == seek_set ? SEEK_SET : origin == seek_cur ? SEEK_CUR : SEEK_END;
    if (origin != seek_set && origin != seek_cur && origin != seek_end) {
        return dos_invalid_function;
    }
    // A move relative to the current position must start from the caller's position, not from the
    // end of the bytes read ahead. In text mode, too, offsets count the bytes in the file, '\r'
    // included.
    int rc = drop_read_ahead(f);
    if (rc != dos_ok) {
        return rc;
    }
    f->at_ctrl_z = false;
    off_t where = lseek(f->fd, static_cast<off_t>(offset), whence);
    if (where < 0) {
        // EINVAL is what lseek gives for a target before the start of the file.
        return errno == EINVAL ? dos_general_failure : detail::dos_error_from_errno(errno);
    }
    // Callers that don't need the new position pass nullptr.
    if (position != nullptr) {
        *position = static_cast<long>(where);
    }
    return dos_ok;
}

// The length is in stored bytes and the file position does not move. In text mode reads can
// deliver fewer, since each '\r' before '\n' is dropped and a Ctrl-Z ends them.
int dos_file_length(int handle, long* length) {
    open_file* f = lookup(handle);
    if (f == nullptr) {
        return dos_invalid_handle;
    }
    struct stat st {};
    if (fstat(f->fd, &st) != 0) {
        return detail::dos_error_from_errno(errno);
    }
    *length = static_cast<long>(st.st_size);
    return dos_ok;
}

int dos_commit(int handle) {
    open_file* f = lookup(handle);
    if (f == nullptr) {
        return dos_invalid_handle;
    }
    // A refusal by the hook leaves the data unflushed and the handle open.
    int rc = detail::ask_fault_hook(file_op::commit, f->path);
    if (rc != dos_ok) {
        return rc;
    }
    detail::cache_note_file_flush(f->fd, f->path);
    // EINVAL comes from things that cannot be flushed, such as a pipe or a terminal, and counts as
    // done.
    if (fsync(f->fd) != 0 && errno != EINVAL && errno != EROFS) {
        return detail::dos_error_from_errno(errno);
    }
    return dos_ok;
}

// Asks the kernel to start writing the whole file out (offset 0 and length 0 reach to its end)
// without waiting for the result. It promises nothing about the data being on disk: dos_commit is
// still needed for that.
int dos_start_commit(int handle) {
    open_file* f = lookup(handle);
    if (f == nullptr) {
        return dos_invalid_handle;
    }
    // Only a hint to the kernel: where it cannot be given, the later commit
    // does all the work.
    if (sync_file_range(f->fd, 0, 0, SYNC_FILE_RANGE_WRITE) != 0 && errno != EINVAL &&
        errno != ENOSYS && errno != ESPIPE && errno != EROFS) {
        return detail::dos_error_from_errno(errno);
    }
    return dos_ok;
}

namespace {

// The native path of a DOS path once the fault hook agreed to the operation.
int resolve_for(file_op op, const std::string& path, std::string* native) {
    int rc = resolve_path(path, native);
    // The hook sees the native path, and only when the DOS path could be resolved.
    return rc != dos_ok ? rc : detail::ask_fault_hook(op, *native);
}

// Opens a native path to flush it: a file (for writing when its owner may
// not read it) or a directory.
int open_to_commit(const std::string& native, int flags) {
    int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC | flags);
    // fsync accepts a write-only descriptor as well. Directories can't be opened for writing, so
    // the second try is for files alone.
    if (fd < 0 && errno == EACCES && flags == 0) {
        fd = open(native.c_str(), O_WRONLY | O_CLOEXEC);
    }
    return fd;
}

// Reads errno, so it must be given the result of fsync or syncfs directly, with no other call in
// between.
int flush_result(int rc) {
    return rc != 0 && errno != EINVAL && errno != EROFS ? detail::dos_error_from_errno(errno) : dos_ok;
}

// Flushes what a native path names: a file's data or a directory's entries.
int commit_native(const std::string& native, int flags) {
    int fd = open_to_commit(native, flags);
    if (fd < 0) {
        return detail::dos_error_from_errno(errno);
    }
    // The result is settled before close, which could change errno.
    int rc = flush_result(fsync(fd));
    close(fd);
    return rc;
}

// The flags also choose the kind: 0 commits a file, O_DIRECTORY a directory. With O_DIRECTORY the
// open fails on a plain file, which gives dos_path_not_found.
int commit_path(const std::string& path, int flags) {
    std::string native;
    int rc = resolve_for(file_op::commit, path, &native);
    if (rc != dos_ok) {
        return rc;
    }
    if (flags & O_DIRECTORY) {
        detail::cache_note_directory_flush(native);
    } else {
        // No descriptor is open yet, so -1 takes its place and the path names the file.
        detail::cache_note_file_flush(-1, native);
    }
    return commit_native(native, flags);
}

}  // namespace

// Leaves one code for each path, in the same order, and a failing path does not stop the others.
// Ten files on two file systems take two syncfs calls when both succeed.
void dos_commit_files(const std::vector<std::string>& paths, std::vector<int>* codes) {
    codes->assign(paths.size(), dos_ok);
    // Each file system's flush and its result, by device. All the files
    // were written before: one flush of their file system commits them all.
    std::vector<std::pair<dev_t, int>> flushed;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string native;
        int rc = resolve_for(file_op::commit, paths[i], &native);
        struct stat st {};
        // Needed for the device number, and it reports a missing file before any flush is tried.
        if (rc == dos_ok && stat(native.c_str(), &st) != 0) {
            rc = detail::dos_error_from_errno(errno);
        }
        if (rc != dos_ok) {
            (*codes)[i] = rc;
            continue;
        }
        detail::cache_note_file_flush(-1, native);
        auto device = std::find_if(flushed.begin(), flushed.end(),
                                   [&](const auto& f) { return f.first == st.st_dev; });
        if (device == flushed.end()) {
            int fd = open_to_commit(native, 0);
            // A failed open is kept as the device's result too. The files on that device are then
            // committed one by one, with no second syncfs.
            int whole = fd < 0 ? detail::dos_error_from_errno(errno) : flush_result(syncfs(fd));
            if (fd >= 0) {
                close(fd);
            }
            flushed.emplace_back(st.st_dev, whole);
            // emplace_back may move the vector's storage, so the iterator is taken anew.
            device = flushed.end() - 1;
        }
        // Where the file system could not be flushed as a whole, each file
        // is, so that its own result is known.
        (*codes)[i] = device->second == dos_ok ? dos_ok : commit_native(native, 0);
    }
}

int dos_commit_file(const std::string& path) { return commit_path(path, 0); }

// Flushes the entries of the directory itself, so that files created or renamed in it are found
// after a crash; it does not flush the data of those files.
int dos_commit_directory(const std::string& path) { return commit_path(path, O_DIRECTORY); }

int dos_close(int handle) {
    open_file* f = lookup(handle);
    if (f == nullptr) {
        return dos_invalid_handle;
    }
    if (handle < first_file_handle) {
        return dos_ok;  // the standard streams stay open for the process
    }
    // The hook's error is returned, but it doesn't stop the close: the handle is free afterwards
    // in either case.
    int rc = f->written ? detail::ask_fault_hook(file_op::close, f->path) : dos_ok;
    // Copied because the reset below destroys the object f points to.
    int fd = f->fd;
    files[static_cast<std::size_t>(handle - first_file_handle)].reset();
    // On Linux the descriptor is gone even after EINTR, so close is neither repeated nor reported
    // as failed. An error from the hook takes precedence over one from close.
    if (close(fd) != 0 && rc == dos_ok && errno != EINTR) {
        rc = detail::dos_error_from_errno(errno);
    }
    return rc;
}

int dos_get_file_time(int handle, std::uint16_t* date, std::uint16_t* time) {
    open_file* f = lookup(handle);
    if (f == nullptr) {
        return dos_invalid_handle;
    }
    struct stat st {};
    if (fstat(f->fd, &st) != 0) {
        return detail::dos_error_from_errno(errno);
    }
    // The time comes back in local time, with the seconds rounded down to an even number.
    detail::dos_date_time(st.st_mtime, date, time);
    return dos_ok;
}

int dos_set_file_time(int handle, std::uint16_t date, std::uint16_t time) {
    open_file* f = lookup(handle);
    // The standard streams are refused here, although dos_get_file_time accepts them.
    if (f == nullptr || handle < first_file_handle) {
        return dos_invalid_handle;
    }
    std::tm tm{};
    // Undoes the packing of dos_date_time. tm_year counts from 1900, so a year field of 44 gives
    // 124, which is 2024.
    tm.tm_year = ((date >> 9) & 0x7F) + 80;
    tm.tm_mon = ((date >> 5) & 0x0F) - 1;
    tm.tm_mday = date & 0x1F;
    tm.tm_hour = (time >> 11) & 0x1F;
    tm.tm_min = (time >> 5) & 0x3F;
    tm.tm_sec = (time & 0x1F) * 2;
    // Lets mktime find out whether daylight saving applied on that date; a fixed 0 would put
    // summer times an hour off.
    tm.tm_isdst = -1;
    const std::time_t when = std::mktime(&tm);
    if (when == static_cast<std::time_t>(-1)) {
        return dos_invalid_function;
    }
    // Sets both the access and the modification time, since DOS keeps only one pair of date and
    // time here.
    struct timespec times[2] = {{when, 0}, {when, 0}};
    return futimens(f->fd, times) == 0 ? dos_ok : detail::dos_error_from_errno(errno);
}

int dos_delete(const std::string& path) {
    std::string native;
    struct stat st {};
    bool exists = false;
    int rc = detail::resolve_entry(path, &native, &st, &exists);
    if (rc != dos_ok) {
        return rc;
    }
    // lstat looks at a link itself and not at its target, just as unlink below removes the link
    // and leaves the target alone.
    if (!exists && lstat(native.c_str(), &st) != 0) {
        return detail::dos_error_from_errno(errno);
    }
    // DOS deletes neither directories nor read-only files.
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !owner_may_write(st))) {
        return dos_access_denied;
    }
    rc = detail::ask_fault_hook(file_op::remove, native);
    if (rc != dos_ok) {
        return rc;
    }
    detail::cache_note_remove(native);
    return unlink(native.c_str()) == 0 ? dos_ok : detail::dos_error_from_errno(errno);
}

namespace {

// The native paths of a rename whose source exists, after the fault hook
// agreed; 0 or a DOS error code.
int prepare_rename(const std::string& from, const std::string& to, std::string* native_from,
                   std::string* native_to) {
    // Only the new name goes through dos_name_error; the old one just has to resolve and exist.
    int rc = dos_name_error(last_component(to));
    if (rc != dos_ok) {
        return rc;
    }
    rc = resolve_path(from, native_from);
    if (rc != dos_ok) {
        return rc;
    }
    rc = resolve_path(to, native_to);
    if (rc != dos_ok) {
        return rc;
    }
    struct stat st {};
    // lstat also accepts a link whose target is missing, because a rename moves the link itself.
    if (lstat(native_from->c_str(), &st) != 0) {
        return detail::dos_error_from_errno(errno);
    }
    return dos_ok;
}

// rename replaces an existing target in one step. dos_replace relies on that; dos_rename comes
// here only after it found no target.
int rename_result(const std::string& native_from, const std::string& native_to) {
    if (rename(native_from.c_str(), native_to.c_str()) != 0) {
        return detail::dos_error_from_errno(errno);
    }
    // Noted only once the rename has succeeded; the note before it is made by the callers.
    detail::cache_note_renamed(native_to);
    return dos_ok;
}

}  // namespace

int dos_rename(const std::string& from, const std::string& to) {
    std::string native_from;
    std::string native_to;
    int rc = prepare_rename(from, to, &native_from, &native_to);
    if (rc == dos_ok) {
        rc = detail::ask_fault_hook(file_op::rename, native_from);
    }
    if (rc != dos_ok) {
        return rc;
    }
    // A rename to the same path succeeds without touching the disk; the call below would refuse it
    // because the target exists.
    if (native_from == native_to) {
        return dos_ok;
    }
    detail::cache_note_rename(native_from, native_to, false);
    // DOS never replaces an existing file by a rename.
    if (renameat2(AT_FDCWD, native_from.c_str(), AT_FDCWD, native_to.c_str(),
                  RENAME_NOREPLACE) == 0) {
        detail::cache_note_renamed(native_to);
        return dos_ok;
    }
    // EINVAL and ENOSYS are the answers of a file system or kernel without RENAME_NOREPLACE; the
    // check and plain rename below take its place. Other errors are final, and EEXIST becomes
    // dos_access_denied.
    if (errno != EINVAL && errno != ENOSYS) {
        return detail::dos_error_from_errno(errno);
    }
    struct stat target {};
    if (lstat(native_to.c_str(), &target) == 0) {
        return dos_access_denied;
    }
    return rename_result(native_from, native_to);
}

int dos_replace(const std::string& from, const std::string& to) {
    std::string native_from;
    std::string native_to;
    int rc = prepare_rename(from, to, &native_from, &native_to);
    if (rc != dos_ok) {
        return rc;
    }
    struct stat target {};
    // A plain rename could put a directory in the place of an empty one, so a directory as target
    // is refused first. A missing target is fine.
    if (lstat(native_to.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
        return dos_access_denied;
    }
    rc = detail::ask_fault_hook(file_op::rename, native_from);
    if (rc != dos_ok) {
        return rc;
    }
    // With equal paths nothing moves, so there is no note; rename itself then succeeds and does
    // nothing.
    if (native_from != native_to) {
        detail::cache_note_rename(native_from, native_to, true);
    }
    return rename_result(native_from, native_to);
}

int dos_get_attributes(const std::string& path, int* attributes) {
    std::string native;
    struct stat st {};
    // Links are followed, so the attributes are those of the target.
    int rc = resolve_existing(path, &native, &st);
    if (rc != dos_ok) {
        return rc;
    }
    *attributes = (S_ISDIR(st.st_mode) ? attr_directory : 0) |
                  (owner_may_write(st) ? 0 : attr_read_only);
    return dos_ok;
}

// Only the read-only bit has an effect. The directory and volume bits are refused, and other bits
// are accepted and ignored.
int dos_set_attributes(const std::string& path, int attributes) {
    if (attributes & (attr_directory | attr_volume)) {
        return dos_access_denied;
    }
    std::string native;
    struct stat st {};
    int rc = resolve_existing(path, &native, &st);
    if (rc != dos_ok) {
        return rc;
    }
    rc = detail::ask_fault_hook(file_op::set_attributes, native);
    if (rc != dos_ok) {
        return rc;
    }
    mode_t mode = st.st_mode & 07777;
    // Read-only takes every write permission away; clearing it gives the
    // owner's back.
    mode = (attributes & attr_read_only) ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
    // Saves a chmod, which the kernel would refuse to a user who does not own the file. 0644 made
    // read-only becomes 0444, and clearing that gives 0644 again.
    if (mode == (st.st_mode & 07777)) {
        return dos_ok;
    }
    return chmod(native.c_str(), mode) == 0 ? dos_ok : detail::dos_error_from_errno(errno);
}

int dos_make_directory(const std::string& path) {
    std::string native;
    int rc = resolve_for(file_op::make_directory, path, &native);
    if (rc != dos_ok) {
        return rc;
    }
    detail::cache_note_make_directory(native);
    // The umask narrows 0777. An existing entry gives EEXIST and so dos_access_denied.
    return mkdir(native.c_str(), 0777) == 0 ? dos_ok : detail::dos_error_from_errno(errno);
}

namespace {

// Device and serial say which file it is; size and time show whether it has changed. The time is
// in nanoseconds since 1970: 2 s and 5 ns become 2000000005.
void stamp_of(const struct stat& st, file_stamp* stamp) {
    stamp->device = static_cast<std::uint64_t>(st.st_dev);
    stamp->serial = static_cast<std::uint64_t>(st.st_ino);
    stamp->size = static_cast<std::int64_t>(st.st_size);
    stamp->modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

int dos_file_stamp(const std::string& path, file_stamp* stamp) {
    std::string native;
    struct stat st {};
    int rc = resolve_existing(path, &native, &st);
    if (rc != dos_ok) {
        return rc;
    }
    // Directories have no stamp here; links are followed to the file they lead to.
    if (S_ISDIR(st.st_mode)) {
        return dos_access_denied;
    }
    stamp_of(st, stamp);
    return dos_ok;
}

// Describes the open file even after its path was renamed or replaced. A different device or
// serial from dos_file_stamp shows that the path now names another file.
int dos_handle_stamp(int handle, file_stamp* stamp) {
    open_file* f = lookup(handle);
    struct stat st {};
    if (f == nullptr) {
        return dos_invalid_handle;
    }
    if (fstat(f->fd, &st) != 0) {
        return detail::dos_error_from_errno(errno);
    }
    stamp_of(st, stamp);
    return dos_ok;
}

int dos_native_directory(const std::string& path, std::string* native) {
    std::string resolved;
    int rc = resolve_path(path, &resolved);
    if (rc != dos_ok) {
        return rc;
    }
    char buffer[PATH_MAX];
    // realpath removes links, "." and "..", and fails when a part of the path is missing. PATH_MAX
    // is the buffer size it requires.
    if (realpath(resolved.c_str(), buffer) == nullptr) {
        int error = detail::dos_error_from_errno(errno);
        // The caller asked for a directory, so a missing one is an error of the path, not of a
        // file.
        return error == dos_file_not_found ? dos_path_not_found : error;
    }
    struct stat st {};
    if (stat(buffer, &st) != 0 || !S_ISDIR(st.st_mode)) {
        return dos_path_not_found;
    }
    *native = buffer;
    return dos_ok;
}

// Compares device and inode number, not text, so two spellings or a link to the same directory
// count as the same. Both must exist and be directories; on an error *same stays false.
int dos_same_directory(const std::string& a, const std::string& b, bool* same) {
    *same = false;
    std::string native_a;
    std::string native_b;
    int rc = resolve_path(a, &native_a);
    if (rc == dos_ok) {
        rc = resolve_path(b, &native_b);
    }
    if (rc != dos_ok) {
        return rc;
    }
    struct stat sa {};
    struct stat sb {};
    if (stat(native_a.c_str(), &sa) != 0 || stat(native_b.c_str(), &sb) != 0) {
        return dos_path_not_found;
    }
    if (!S_ISDIR(sa.st_mode) || !S_ISDIR(sb.st_mode)) {
        return dos_path_not_found;
    }
    *same = sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return dos_ok;
}

namespace {

// The canonical native path of an existing entry, or "" when it is missing.
std::string canonical_path(const std::string& native) {
    // An empty path means the current directory. With nullptr realpath allocates the result, which
    // must be freed here. Failures other than a missing entry also give "".
    char* real = realpath(native.empty() ? "." : native.c_str(), nullptr);
    if (real == nullptr) {
        return "";
    }
    std::string out = real;
    std::free(real);
    return out;
}

}  // namespace

// Compares canonical paths, and the match must end at a slash: "/data/ab" is not within "/data/a",
// because the character behind the prefix is 'b'. The directory is not within itself, and
// everything else is within "/". On an error *within stays false.
int dos_path_within(const std::string& path, const std::string& directory, bool* within) {
    *within = false;
    std::string native_path;
    std::string native_directory;
    int rc = resolve_path(path, &native_path);
    if (rc == dos_ok) {
        rc = resolve_path(directory, &native_directory);
    }
    if (rc != dos_ok) {
        return rc;
    }
    const std::string root = canonical_path(native_directory);
    if (root.empty()) {
        return dos_path_not_found;
    }
    // The entry's own name may be a link that leads elsewhere: follow it
    // when it exists, else judge by the directory that would hold it.
    std::string entry = canonical_path(native_path);
    if (entry.empty()) {
        // For a missing "/data/new.txt" the parent is "/data"; without a slash it is the current
        // directory. An empty parent comes from a path like "/new.txt" and means the root.
        const std::size_t slash = native_path.find_last_of('/');
        const std::string parent = slash == std::string::npos ? "." : native_path.substr(0, slash);
        const std::string name = slash == std::string::npos ? native_path : native_path.substr(slash + 1);
        const std::string real_parent = canonical_path(parent.empty() ? "/" : parent);
        if (real_parent.empty()) {
            return dos_path_not_found;
        }
        // These are no names to append: "/data/.." would pass the text comparison as lying within
        // "/data".
        if (name == "." || name == "..") {
            return dos_file_not_found;
        }
        entry = real_parent + "/" + name;
    }
    *within = entry.size() > root.size() && entry.compare(0, root.size(), root) == 0 &&
              (root == "/" || entry[root.size()] == '/');
    return dos_ok;
}

}  // namespace platform
