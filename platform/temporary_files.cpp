/*
 * Creates files under random names in the temporary directory and records each path in a fixed
 * table. Removing a file through this code frees its entry. Paths still recorded at exit or on a
 * deadly signal are unlinked by one shared function.
 */
#include "platform/temporary_files.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/dos_files.h"
#include "platform/dos_internal.h"

namespace platform {
namespace {

// The files still to be removed at the end, as fixed texts so that a signal
// handler can reach them without allocating.
constexpr int slots = 8;
// An empty first byte marks a free slot; static storage starts zeroed.
char pending[slots][PATH_MAX];
bool at_exit_registered = false;

int free_slot() {
    for (int i = 0; i < slots; ++i) {
        if (pending[i][0] == '\0') return i;
    }
    return -1;
}

}  // namespace

std::string temporary_directory() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
}

std::string random_name_part(std::size_t length) {
    static std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(getpid())};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Both bounds are inclusive: 37 bytes with the closing NUL, less 2, gives 35, the index of
    // '9'.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string out;
    for (std::size_t i = 0; i < length; ++i) out += letters[pick(generator)];
    return out;
}

int dos_create_temporary(const std::string& prefix, bool text, int* handle, std::string* path) {
    // Looked up before creating, so no file exists that cannot be recorded; closing a handle frees
    // no slot.
    const int slot = free_slot();
    if (slot < 0) return dos_too_many_open_files;
    if (!at_exit_registered) {
        at_exit_registered = true;
        std::atexit(remove_temporary_files);
    }
    const std::string directory = temporary_directory();
    // Starts the loop; afterwards only this code draws another name, up to 100 tries.
    int rc = dos_access_denied;
    for (int attempt = 0; attempt < 100 && rc == dos_access_denied; ++attempt) {
        const std::string candidate = directory + "/" + prefix + random_name_part(8);
        // Leaves room for the NUL that strcpy adds.
        if (candidate.size() >= PATH_MAX) return dos_path_not_found;
        rc = detail::create_new_native(candidate, 0600, text, handle);
        if (rc == dos_ok) {
            std::strcpy(pending[slot], candidate.c_str());
            *path = candidate;
        }
    }
    return rc;
}

int dos_remove_temporary(const std::string& path) {
    for (char* p : pending) {
        if (path == p) p[0] = '\0';
    }
    return dos_delete(path);
}

void remove_temporary_files() {
    for (char* p : pending) {
        if (p[0] != '\0') unlink(p);
        // Emptied so a later call skips it.
        p[0] = '\0';
    }
}

}  // namespace platform
