#include "toolkit/batch.h"

#include "platform/session.h"

namespace toolkit {

namespace {

// The text of the box on the screen, as one line.
std::string pending_box;

}  // namespace

void set_pending_box(const std::string& text) { pending_box = text; }
void clear_pending_box() { pending_box.clear(); }

void report_pending_box() {
    if (!platform::screen_shown() && !pending_box.empty()) {
        platform::write_batch_message(pending_box);
        pending_box.clear();
    }
}

}  // namespace toolkit
