// The back end of a run on a terminal: the screen drawn on /dev/tty, keys
// read from it, the bell, the real clock.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/back_end.h"
#include "platform/real_clock.h"
#include "platform/terminal.h"

namespace platform {
namespace {

// What the teletype wrote during the run, as UTF-8; bounded so that a long
// run keeps its last lines.
constexpr std::size_t transcript_limit = 64 * 1024;

class terminal_back_end final : public back_end {
public:
    explicit terminal_back_end(bool keep) : keeping(keep) {}

    void present(const video_state& v) override {
        terminal_present(v);
        last_present = std::chrono::steady_clock::now();
    }

    // Output that does not wait (notices, teletype lines) appears as it is
    // written without a terminal update for every character.
    void present_soon(const video_state& v) override {
        if (std::chrono::steady_clock::now() - last_present > std::chrono::milliseconds(20)) {
            present(v);
        }
    }

    bool has_colours() const override { return terminal_has_colours(); }
    bool shows_screen() const override { return true; }

    // The lines of a program that reports by them (or of a fatal message)
    // are kept and written to the terminal again once it is restored, so
    // that they stay readable after the program's screen is gone. Another
    // program's lines are part of its screens and go with them.
    void teletype(unsigned char character) override {
        if (keeping) {
            keep_in_transcript(character);
        }
    }

    void keep_teletype() override { keeping = true; }

    bool capture_console_output(int handle, const void* data, std::size_t count) override {
        if ((handle != 1 && handle != 2) || isatty(handle) == 0) {
            return false;
        }
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < count; ++i) {
            keep_in_transcript(bytes[i]);
        }
        return true;
    }

    key_value poll_key() override { return terminal_read_key(false); }

    key_value read_key() override {
        present(video());
        return terminal_read_key(true);
    }

    void beep(int, std::uint32_t) override { terminal_bell(); }

    std::uint32_t ticks() override { return real_ticks(); }

    // A wait is when the program's screen is looked at.
    void display_wait(std::uint32_t n) override {
        present(video());
        real_sleep_ticks(n);
    }

    // The last frame (a closing notice) is seen before the screen is left.
    void ending() override { present(video()); }

    void close() override {
        terminal_close();
        if (!transcript.empty()) {
            std::fflush(stdout);
            write_terminal_text(transcript);
            transcript.clear();
        }
    }

    void restore_from_signal() override { terminal_restore_from_signal(); }

    void fault_stop(const char* text, std::size_t length) override {
        terminal_fault_stop(text, length);
    }

private:
    void keep_in_transcript(unsigned char character) {
        if (character == '\n') {
            transcript += '\n';
        } else if (character >= 0x20) {
            append_terminal_character(character, &transcript);
        }
        if (transcript.size() > transcript_limit) {
            transcript.erase(0, transcript.size() - transcript_limit / 2);
        }
    }

    bool keeping;
    std::string transcript;
    std::chrono::steady_clock::time_point last_present;
};

}  // namespace

std::unique_ptr<back_end> open_terminal_back_end(bool keep_teletype) {
    if (!terminal_open()) {
        return nullptr;
    }
    return std::make_unique<terminal_back_end>(keep_teletype);
}

}  // namespace platform
