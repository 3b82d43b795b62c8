// The back end of a run without a terminal or a script (batch mode): no
// screen, every key wait answered at once as Esc, teletype lines and the
// program's messages on standard error, display waits skipped.
#include <cstdio>
#include <string>

#include "platform/back_end.h"
#include "platform/cp437.h"
#include "platform/raw_write.h"
#include "platform/real_clock.h"
#include "platform/session.h"

namespace platform {
namespace {

void write_error(const std::string& text) {
    std::fflush(stderr);
    write_all(2, text.data(), text.size());
}

// The messages of the run: the last one written and how often it came again
// since, so that a message repeated a thousand times costs two lines.
struct message_repeats {
    std::string last;
    long more = 0;

    void write(const std::string& line) {
        if (!last.empty() && line == last) {
            ++more;
            return;
        }
        end();
        write_error(line);
        last = line;
    }

    // Writes the count of the repeats not yet told; the next message starts
    // afresh.
    void end() {
        if (more > 0) {
            write_error(std::string(session_program_name()) + ": (the message above came " +
                        std::to_string(more) + (more == 1 ? " more time)\n" : " more times)\n"));
        }
        more = 0;
        last.clear();
    }
};

message_repeats repeats;

class batch_back_end final : public back_end {
public:
    void present(const video_state&) override {}
    void present_soon(const video_state&) override {}
    bool has_colours() const override { return true; }
    bool shows_screen() const override { return false; }

    void keep_teletype() override {}
    void teletype(unsigned char character) override {
        if (character != '\r') {
            repeats.end();
            char c = static_cast<char>(character);
            std::fflush(stderr);
            write_all(2, &c, 1);
        }
    }

    // Whatever else goes to standard error comes after the repeats told.
    bool capture_console_output(int handle, const void*, std::size_t) override {
        if (handle == 2) repeats.end();
        return false;
    }

    key_value poll_key() override { return key_none; }
    key_value read_key() override { return key_esc; }

    void beep(int, std::uint32_t) override {}

    std::uint32_t ticks() override { return real_ticks(); }
    void display_wait(std::uint32_t) override {}

    void ending() override { repeats.end(); }
    void close() override { repeats.end(); }
    void restore_from_signal() override {}

    // The text goes to standard error as teletype lines do; the key wait is
    // answered at once.
    void fault_stop(const char* text, std::size_t length) override {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= length; ++i) {
            if (i == length || text[i] == '\r') {
                write_all(2, text + start, i - start);
                start = i + 1;
            }
        }
    }
};

}  // namespace

std::unique_ptr<back_end> make_batch_back_end() { return std::make_unique<batch_back_end>(); }

void write_batch_message(const std::string& text) {
    std::string line = std::string(session_program_name()) + ": ";
    for (char c : text) append_utf8(cp437_to_unicode(static_cast<std::uint8_t>(c)), &line);
    repeats.write(line + "\n");
}

}  // namespace platform
