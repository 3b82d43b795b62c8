#include "platform/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_errors.h"
#include "platform/dos_files.h"
#include "platform/dos_names.h"
#include "platform/drives.h"

namespace platform {
namespace {

std::string directory_of(const std::string& native) {
    const std::size_t slash = native.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

}  // namespace

int dos_begin_replacement(const std::string& path, bool text, file_replacement* r) {
    *r = {};
    int rc = dos_name_error(last_component(path));
    std::string native;
    if (rc == dos_ok) rc = resolve_path(path, &native);
    if (rc != dos_ok) return rc;
    struct stat st {};
    const bool exists = stat(native.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        r->direct = true;
        return dos_create(path, 0, text, &r->handle);
    }
    if (exists && (S_ISDIR(st.st_mode) || (st.st_mode & S_IWUSR) == 0)) return dos_access_denied;
    static unsigned serial = 0;
    rc = dos_access_denied;
    for (int attempt = 0; attempt < 100 && rc != dos_ok; ++attempt) {
        r->beside = directory_of(native) + "/.tovsave-" + std::to_string(getpid()) + "-" +
                    std::to_string(++serial);
        rc = dos_create_new(r->beside, 0, text, &r->handle);
        if (rc != dos_access_denied) break;  // only a name taken is tried again
    }
    if (rc != dos_ok) {
        *r = {};
        return rc;
    }
    r->target = native;
    return dos_ok;
}

int dos_end_replacement(file_replacement* r, bool whole) {
    if (r->handle == 0) return dos_ok;
    const int handle = r->handle;
    r->handle = 0;
    if (r->direct) return dos_close(handle);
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
