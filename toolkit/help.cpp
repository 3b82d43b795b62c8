#include "toolkit/help.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/dos_files.h"
#include "platform/program_files.h"
#include "toolkit/clock.h"
#include "toolkit/keyboard.h"
#include "toolkit/message.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

// The buffer comes from malloc, so it must go back through free; the default deleter would use
// delete.
struct free_deleter {
    void operator()(char* p) const { std::free(p); }
};
using help_buffer = std::unique_ptr<char, free_deleter>;

// The help text lives only while its box is shown; a failed allocation is
// answered with a beep by the callers, never a stop.
help_buffer allocate_help_buffer() {
    return help_buffer(static_cast<char*>(std::malloc(help_buffer_size)));
}

void refusal_beep() { beep(300, 4); }

// A help file from the current directory, else, when its name has no
// directory of its own, from the help directory of the installation.
std::size_t read_help_file(const char* file_name, char* buffer, std::size_t size) {
    std::size_t length = read_text_file(file_name, buffer, size);
    if (length > 0 || file_name == nullptr || std::strpbrk(file_name, ":\\/") != nullptr) {
        return length;
    }
    const std::string& installed = platform::installed_help_directory();
    if (installed.empty()) {
        return 0;
    }
    return read_text_file((installed + "/" + file_name).c_str(), buffer, size);
}

}  // namespace

std::size_t read_text_file(const char* file_name, char* buffer, std::size_t size) {
    if (file_name == nullptr || buffer == nullptr || size == 0) {
        return 0;
    }
    int handle = 0;
    // Only a regular file is read: a FIFO or device must not hang the help.
    if (platform::dos_open_file(file_name, true, &handle) != 0) {
        return 0;
    }
    std::size_t total = 0;
    while (total < size) {
        std::size_t got = 0;
        if (platform::dos_read(handle, buffer + total, size - total, &got) != 0 || got == 0) {
            break;
        }
        total += got;
    }
    platform::dos_close(handle);
    return total;
}

void show_list_help(const help_record* help) {
    if (help == nullptr) {
        error_beep();
        return;
    }
    help_buffer text = allocate_help_buffer();
    if (!text) {
        error_beep();
        return;
    }
    std::size_t length = read_help_file(help->help_file, text.get(), help_buffer_size);
    if (length == 0) {
        error_beep();
        return;
    }
    show_message(text.get(), length, help->help_escape, 'H');
    flush_keys();
    while (wait_key() != key_esc) {
        error_beep();
    }
    remove_message();
}

void show_field_help(const char* help_file, const char* fallback_text, char escape) {
    int shape = get_cursor_shape();
    hide_cursor();
    help_buffer text = allocate_help_buffer();
    if (!text) {
        refusal_beep();
        set_cursor_shape(shape >> 8, shape & 0xFF);
        return;
    }
    std::size_t length = read_help_file(help_file, text.get(), help_buffer_size);
    if (length > 0) {
        show_message(text.get(), length, escape, 'H');
    } else {
        const char* fallback = fallback_text != nullptr ? fallback_text : "";
        show_message(fallback, std::strlen(fallback), escape, 'E');
    }
    wait_key_in(char_keys<key_esc>);
    remove_message();
    set_cursor_shape(shape >> 8, shape & 0xFF);
}

}  // namespace toolkit
