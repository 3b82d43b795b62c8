/*
 * Turns an error code and a file name into a message box and decides from the same code whether
 * the program goes on or ends. report_dos_error joins the two tables: it shows the text, waits for
 * a key, then acts on the exit code. Running out of memory takes a separate path with a fixed
 * text, which failed allocations reach only once install_memory_stop has run.
 */
#include "classdesc/messages.h"

#include <cstring>
#include <new>

#include "toolkit/toolkit.h"

namespace classdesc {
namespace {

const char press_any_key[] = "$n$nPress any key to continue.";
const char please_wait[] = "Please wait...";
const char no_memory[] = "Not enough memory to run Update Class Descriptions.";

}  // namespace

std::string dos_error_text(int code, const std::string& name) {
    switch (code) {
        case platform::dos_invalid_function:
            return "The file, " + name + ", is locked, so you cannot access it at this time.";
        case platform::dos_file_not_found:
        case platform::dos_no_more_files:
            return "The file, " + name + ", was not found.";
        case platform::dos_path_not_found:
            return "The path, " + name + ", was not found.";
        case platform::dos_too_many_open_files:
            return "Too many files are open.";
        case platform::dos_access_denied:
            return "Access Denied Error for the file: " + name;
        case platform::short_transfer:
            return "Unable to write file: " + name;
        case platform::dos_write_protected:
            return "The disk is Write Protected.";
        case platform::dos_drive_not_ready:
            return "Drive Not Ready.";
        case platform::no_memory:
            return "Unable to delete file: " + name;
        case code_not_protected:
            return "Unable to protect file: " + name;
        default:
            return "A disk I/O error has occurred.";
    }
}

// 0 is a real exit code here, used for a locked file, so "go on" has to be -1. Retry loops such as
// read_or_skip get control back only for the codes that give -1.
int dos_error_exit_code(int code) {
    switch (code) {
        case platform::dos_invalid_function:
            return exit_done;
        case platform::dos_file_not_found:
        case platform::dos_no_more_files:
        case platform::dos_write_protected:
        case platform::dos_drive_not_ready:
            return -1;
        default:
            return exit_failed;
    }
}

void show_box_and_wait(const std::string& text, char kind, char escape) {
    toolkit::show_message(text.c_str(), text.size(), escape, kind);
    toolkit::wait_key();
    toolkit::remove_message();
}

void show_please_wait() {
    toolkit::show_message(please_wait, sizeof please_wait - 1, '$', 'N');
}

void end_program(int code) {
    show_please_wait();
    toolkit::exit_program(code);
}

// Code 0 still removes the current box and homes the cursor before returning.
void report_dos_error(int code, const std::string& name) {
    toolkit::remove_message();
    toolkit::set_cursor(1, 1);
    if (code == 0) {
        return;
    }
    std::string text = dos_error_text(code, name);
    // Chosen before the prompt is added, since the prompt holds "$" itself. For H:\$A.B the escape
    // is "^" and the prompt becomes "^n^nPress any key to continue."; with "$" the name would be
    // read as markup.
    const char escape = toolkit::markup_escape(text);
    std::string prompt = press_any_key;
    for (char& c : prompt) {
        if (c == '$') c = escape;
    }
    show_box_and_wait(text + prompt, 'E', escape);
    show_please_wait();
    const int exit = dos_error_exit_code(code);
    if (exit >= 0) {
        toolkit::exit_program(exit);
    }
}

void out_of_memory_stop() {
    // Without this, an allocation that fails while the box is shown would enter this function
    // again.
    std::set_new_handler(nullptr);
    // Static storage, because a std::string could need the memory that has just run out. Both
    // sizes count a NUL, so the joined text fits with one byte to spare.
    static char text[sizeof no_memory + sizeof press_any_key];
    std::strcpy(text, no_memory);
    std::strcat(text, press_any_key);
    toolkit::remove_message();
    toolkit::show_message(text, std::strlen(text), '$', 'E');
    toolkit::wait_key();
    toolkit::remove_message();
    end_program(exit_no_memory);
}

void install_memory_stop() {
    // The handler does not return, so operator new neither tries again nor throws.
    std::set_new_handler([] { out_of_memory_stop(); });
}

}  // namespace classdesc
