/*
 * Replaces a file so that its old content stands until the new one is complete.
 * dos_begin_replacement resolves the path and opens a new file beside the target; the caller
 * writes through r->handle, and dos_end_replacement then renames that file over the target or
 * deletes it. The file_replacement carries the handle and both names between the two calls. A
 * target that is neither a regular file nor a directory is opened directly instead.
 */
#include "platform/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/dos_files.h"
#include "platform/dos_internal.h"
#include "platform/dos_names.h"
#include "platform/drives.h"
#include "platform/temporary_files.h"

namespace platform {
namespace {

constexpr int link_limit = 40;  // as the kernel follows them

std::string directory_of(const std::string& native) {
    const std::size_t slash = native.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

// The entry a native path leads to once symbolic links are followed (the
// last one's target when it dangles); false for a loop.
bool follow_links(std::string* native) {
    // A missing entry also ends the walk with true, so a new file can be made where a dangling
    // link points. Forty links without an end count as a loop.
    for (int hops = 0; hops < link_limit; ++hops) {
        struct stat st {};
        if (lstat(native->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char target[PATH_MAX];
        const ssize_t n = readlink(native->c_str(), target, sizeof target - 1);
        if (n < 0) return false;
        target[n] = '\0';
        *native = target[0] == '/' ? std::string(target) : detail::native_join(directory_of(*native), target);
    }
    return false;
}

}  // namespace

int dos_begin_replacement(const std::string& path, bool text, file_replacement* r) {
    *r = {};
    int rc = dos_name_error(last_component(path));
    std::string native;
    if (rc == dos_ok) rc = resolve_path(path, &native);
    if (rc != dos_ok) return rc;
    if (!follow_links(&native)) return dos_path_not_found;
    struct stat st {};
    const bool exists = stat(native.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        r->direct = true;
        return dos_create(path, 0, text, &r->handle);
    }
    // A rename needs write permission on the directory only, so a read-only file has to be refused
    // here.
    if (exists && (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) return dos_access_denied;
    struct stat dir {};
    if (stat(directory_of(native).c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) return dos_path_not_found;
    const unsigned mode = exists ? static_cast<unsigned>(st.st_mode & 07777) : 0666;
    rc = dos_access_denied;
    // Starting from access denied enters the loop, and a taken name leaves that code standing for
    // the next try; success or another error ends it.
    for (int attempt = 0; attempt < 100 && rc == dos_access_denied; ++attempt) {
        r->beside = detail::native_join(directory_of(native), ".tovsave-" + random_name_part(8));
        struct stat taken {};
        if (lstat(r->beside.c_str(), &taken) == 0) continue;
        rc = detail::create_new_native(r->beside, mode, text, &r->handle);
    }
    if (rc != dos_ok) {
        *r = {};
        return rc;
    }
    // The old file's bits, whatever the umask: a private file stays private.
    if (exists) chmod(r->beside.c_str(), mode);
    r->target = native;
    return dos_ok;
}

int dos_end_replacement(file_replacement* r, bool whole) {
    if (r->handle == 0) return dos_ok;
    const int handle = r->handle;
    // Cleared first, so a second call with the same r returns at once.
    r->handle = 0;
    if (r->direct) return dos_close(handle);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    int rc = whole ? dos_commit(handle) : dos_ok;
    const int closed = dos_close(handle);
    if (rc == dos_ok) rc = closed;
    if (whole && rc == dos_ok) rc = dos_replace(r->beside, r->target);
    if (!whole || rc != dos_ok) {
        dos_delete(r->beside);
        return rc;
    }
    // The rename itself reaches the disk with the directory.
    dos_commit_directory(directory_of(r->target));
    return dos_ok;
}

}  // namespace platform
