// Holding a named semaphore of the file server for a while: the summary
// directory for the whole run, a log while it is deleted or cut.
#pragma once

#include <cstdint>
#include <string>

namespace summarizer {

// The ticks a run waits for another: about an hour.
constexpr int longest_wait_ticks = 65535;

class semaphore_hold {
public:
    semaphore_hold() = default;
    ~semaphore_hold();
    semaphore_hold(const semaphore_hold&) = delete;
    semaphore_hold& operator=(const semaphore_hold&) = delete;

    // Opens the semaphore (initial value 1) and tries to take it at once.
    // 0 when it is held now; otherwise the completion code.
    int try_take(const std::string& name);
    // Waits for it up to `timeout_ticks` after try_take failed.
    int wait(int timeout_ticks);
    bool opened() const { return open_; }
    bool held() const { return held_; }

private:
    std::uint32_t handle_ = 0;
    bool open_ = false;
    bool held_ = false;
};

// Holds the summary directory for the run, named after its native path, so
// that every spelling of one directory (and every workstation that shares
// the semaphore directory) waits for the run that holds it. A run that finds
// it held shows a notice and waits; after `timeout_ticks` it gives up with
// an error box (as when the semaphore cannot be opened at all). Returns 0
// when held, 2 after the box.
int hold_summary_directory(const std::string& summary_directory, int timeout_ticks, semaphore_hold* hold);

// The semaphore name for a directory's native path (shortened, with a check
// value of the whole, when it is too long for a semaphore name).
std::string directory_semaphore_name(const std::string& native_directory);

}  // namespace summarizer
