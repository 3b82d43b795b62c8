// The back end of a run: what the program's screen, keyboard, speaker and
// display clock are. The session chooses one at its start (a terminal, a key
// script, or nothing at all in batch mode) and everything else goes through
// it. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/bios_clock.h"
#include "platform/keys.h"
#include "platform/video_state.h"

namespace platform {

class back_end {
public:
    virtual ~back_end() = default;

    // The screen: shows the cells now; soon shows them unless they were
    // shown very recently. has_colours false shows monochrome attributes;
    // shows_screen false means nobody sees the screen (batch mode).
    virtual void present(const video_state& v) = 0;
    virtual void present_soon(const video_state& v) = 0;
    virtual bool has_colours() const = 0;
    virtual bool shows_screen() const = 0;

    // A character of teletype output, and output for standard output or
    // error (handle 1 or 2) that the back end keeps while its screen is
    // shown (false: the caller writes it itself).
    virtual void teletype(unsigned char character) = 0;
    // From now on teletype output stays after the screen is gone, also in
    // a program whose teletype lines are otherwise part of its screens.
    virtual void keep_teletype() = 0;
    virtual bool capture_console_output(int handle, const void* data, std::size_t count) = 0;

    // The keyboard: key_none when no key is waiting; read blocks.
    virtual key_value poll_key() = 0;
    virtual key_value read_key() = 0;

    virtual void beep(int hz, std::uint32_t ticks) = 0;

    // The display clock: the tick count and a wait of n ticks for
    // something shown on the screen.
    virtual std::uint32_t ticks() = 0;
    virtual void display_wait(std::uint32_t n) = 0;

    // The run ends through session_exit; then, and at any exit, close gives
    // back what the back end took (safe to call more than once).
    virtual void ending() = 0;
    virtual void close() = 0;

    // Async-signal-safe: give the terminal back before a deadly signal; show
    // a fatal text (code page 437, "\n" line feeds) and wait for a key.
    virtual void restore_from_signal() = 0;
    virtual void fault_stop(const char* text, std::size_t length) = 0;
};

// The back end of this run (batch until the session starts).
back_end& active_back_end();

// The program's name as the session was started with it ("tov" before).
const char* session_program_name();

// The three back ends. The terminal and the script may fail to open: null
// (the script after writing why on standard error).
// The terminal's back end keeps teletype output for after the run when
// keep_teletype is true (a program without a dialogue: its lines report what
// it did).
std::unique_ptr<back_end> open_terminal_back_end(bool keep_teletype);
std::unique_ptr<back_end> open_scripted_back_end();
std::unique_ptr<back_end> make_batch_back_end();

// What the active back end keeps of output for standard output or error
// (handle 1 or 2); false: the caller writes it.
bool capture_console_output(int handle, const void* data, std::size_t count);

}  // namespace platform
