// Internal to the toolkit: message boxes when nobody sees the screen (batch
// mode). The text of a box that waits for a key goes to standard error, as
// one line, when the key wait comes; a box removed without a wait (a
// notice) is never shown.
#pragma once

#include <string>

namespace toolkit {

void set_pending_box(const std::string& text);
void clear_pending_box();
// Writes the pending box line to standard error when nobody sees the screen.
void report_pending_box();

}  // namespace toolkit
