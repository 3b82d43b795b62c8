/*
 * Turns error codes into sentences and sends each problem to the innermost hold's list, to the
 * screen with a key wait, or to the batch message writer. A held problem is not counted until
 * show_held_problems passes it through report_file_problem again, so holding and showing count it
 * once.
 */
#include "menuupgrade/messages.h"

#include "platform/dos_files.h"
#include "platform/session.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"

namespace menuupgrade {

std::string file_problem_text(int code, const std::string& name) {
    switch (code) {
        case platform::dos_ok: return "";
        case platform::dos_file_not_found: return "The file " + name + " was not found.";
        case platform::dos_path_not_found: return "The path " + name + " was not found.";
        case platform::dos_access_denied: return "Access to " + name + " is denied.";
        case platform::short_transfer: return "Disk is Full.";
        case platform::dos_drive_not_ready: return "Drive Not Ready";
        default: return "A disk I/O error has occurred. Code: " + std::to_string(code);
    }
}

namespace {
held_problems* holding = nullptr;  // the innermost hold's list
int problem_count = 0;
}  // namespace

void count_failed_menu() { ++problem_count; }

int problems_reported() { return problem_count; }

problem_hold::problem_hold(held_problems* list) : outer_(holding) { holding = list; }

// Puts back the list that was active before, so nested holds have to end in the reverse order of
// their creation.
problem_hold::~problem_hold() { holding = outer_; }

// Under an active hold the problems move into that hold's list. `problems` must not be that same
// list, because it would grow while the loop walks it.
void show_held_problems(const held_problems& problems) {
    for (const held_problem& problem : problems) report_file_problem(problem.code, problem.name);
}

void report_file_problem(int code, const std::string& name) {
    if (code == platform::dos_ok) return;
    if (holding != nullptr) {
        holding->push_back({code, name});
        return;
    }
    ++problem_count;
    if (!platform::screen_shown()) {
        platform::write_batch_message(file_problem_text(code, name));
        return;
    }
    toolkit::tty_put_text(file_problem_text(code, name).c_str());
    toolkit::tty_put_text("\nPress Any Key to Continue ...\n");
    toolkit::wait_key();
    toolkit::tty_put_text("Please Wait ... \n");
}

// Takes no notice of a hold and waits for no key.
void report_problem(const std::string& text) {
    ++problem_count;
    if (platform::screen_shown()) {
        toolkit::tty_put_text((text + "\n").c_str());
    } else {
        platform::write_batch_message(text);
    }
}

void report_progress(const std::string& text) {
    if (platform::screen_shown()) toolkit::tty_put_text(text.c_str());
}

}  // namespace menuupgrade
