/*
 * Turns a directory into a semaphore name and holds that semaphore until the holder goes out of
 * scope. hold_summary_directory first tries without waiting, so the notice appears only when the
 * semaphore is opened but not obtained. The open_ flag separates that case from a failed open,
 * which ends at once with an error box.
 */
#include "summarizer/semaphore_hold.h"

#include <cstdio>

#include "formats/commit_record.h"
#include "platform/dos_files.h"
#include "summarizer/messages.h"
#include "summarizer/summary_io.h"
#include "toolkit/toolkit.h"

namespace summarizer {
namespace {

// Semaphore names are at most 127 bytes; longer paths keep their end.
constexpr std::size_t longest_name = 100;
constexpr std::size_t kept_end = 60;

}  // namespace

semaphore_hold::~semaphore_hold() {
    // Only a successful wait is matched by a signal: an extra one would raise the count and let
    // two runs in. It needs the handle, so it precedes the close.
    if (held_) toolkit::semaphore_signal(handle_);
    if (open_) toolkit::semaphore_close(handle_);
}

int semaphore_hold::try_take(const std::string& name) {
    const int rc = toolkit::semaphore_open(name.c_str(), 1, &handle_);
    if (rc != 0) return rc;
    open_ = true;
    return wait(0);
}

int semaphore_hold::wait(int timeout_ticks) {
    if (!open_) return -1;
    const int rc = toolkit::semaphore_wait(handle_, timeout_ticks);
    held_ = rc == 0;
    return rc;
}

std::string directory_semaphore_name(const std::string& native) {
    if (native.size() <= longest_name) return native;
    char check[17];
    std::snprintf(check, sizeof check, "%016llx",
                  static_cast<unsigned long long>(
                      formats::check_value(reinterpret_cast<const std::uint8_t*>(native.data()), native.size())));
    // 16 digits and 60 bytes make 76. The check value covers the whole path, so long paths with
    // the same ending still get different names, barring a collision.
    return std::string(check) + native.substr(native.size() - kept_end);
}

int hold_summary_directory(const std::string& summary_directory, int timeout_ticks, semaphore_hold* hold) {
    std::string native;
    if (platform::dos_native_directory(directory_of(summary_directory), &native) != 0)
        native = directory_of(summary_directory);  // it cannot be written to either
    if (hold->try_take(directory_semaphore_name(native)) == 0) return 0;
    if (!hold->opened()) {
        show_error(semaphore_error_text(summary_directory), true);
        return 2;
    }
    show_notice(directory_wait_text(summary_directory));
    if (hold->wait(timeout_ticks) == 0) return 0;
    show_error(directory_busy_text(summary_directory), true);
    return 2;
}

}  // namespace summarizer
