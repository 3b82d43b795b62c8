// The state of one form run and the editing of one field; internal to the
// form driver.
#pragma once

#include <cstdint>

#include "toolkit/form.h"

namespace toolkit {

struct form_run {
    const form_desc& form;     // what the caller asked for
    std::uint8_t edit_colour;  // the field being edited
    int overwrite_shape[2];    // cursor scan lines
    int insert_shape[2];
    bool insert_mode;
};

// Whether the field is a choice field (one with alternatives).
inline bool is_choice(const form_field& field) { return field.alt_next != nullptr; }

// The text length: up to the first zero byte, at most field_max.
int field_length(const form_field& field);

// Draws the visible part from position view_start (1-based) in the current
// attribute, the markers beside it, and every field of its draw_next chain
// from its start; the hardware cursor is left where it was.
void draw_field(const form_field& field, int view_start, const form_run& run);

// Shows the cursor shape of the current mode.
void set_mode_cursor(const form_run& run);

// Edits the current field until a key ends it; *field may be replaced by a
// choice alternative (relinked into the chain, *form_head updated). Returns
// the key as wait_key gives it.
int edit_field(form_field** field, form_field** form_head, form_run& run,
               int entry_attribute);

}  // namespace toolkit
