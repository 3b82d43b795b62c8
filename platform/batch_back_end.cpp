// The back end of a run without a terminal or a script (batch mode): no
// screen, every key wait answered at once as Esc, teletype lines on standard
// error, display waits skipped.
#include <cstdio>

#include "platform/back_end.h"
#include "platform/raw_write.h"
#include "platform/real_clock.h"

namespace platform {
namespace {

class batch_back_end final : public back_end {
public:
    void present(const video_state&) override {}
    void present_soon(const video_state&) override {}
    bool has_colours() const override { return true; }
    bool shows_screen() const override { return false; }

    void teletype(unsigned char character) override {
        if (character != '\r') {
            char c = static_cast<char>(character);
            std::fflush(stderr);
            write_all(2, &c, 1);
        }
    }

    bool capture_console_output(int, const void*, std::size_t) override { return false; }

    key_value poll_key() override { return key_none; }
    key_value read_key() override { return key_esc; }

    void beep(int, std::uint32_t) override {}

    std::uint32_t ticks() override { return real_ticks(); }
    dos_time time_of_day() override { return real_time(); }
    void display_wait(std::uint32_t) override {}

    void ending() override {}
    void close() override {}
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

}  // namespace platform
