/*
 * Draws a chain of linked fields and edits one at a time until an exit key is pressed. The chain
 * is first gathered into an array, so that moving between fields is arithmetic on a 1-based
 * number. It is gathered again before each edit, because edit_field receives the addresses of the
 * field and the head and can replace either.
 */
#include "toolkit/form.h"

#include <cstring>

#include "toolkit/display.h"
#include "toolkit/form_run.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

// The fields of the chain from the head, in order; a chain that loops back
// ends where it meets a field already taken.
int chain_fields(form_field* head, form_field* fields[form_field_limit]) {
    int n = 0;
    for (form_field* f = head; f != nullptr && n < form_field_limit; f = f->next_field) {
        // In a ring of three fields the fourth step meets fields[0] again and 3 is returned;
        // without this test the array would fill with repeats.
        for (int i = 0; i < n; ++i) {
            if (fields[i] == f) {
                return n;
            }
        }
        fields[n++] = f;
    }
    return n;
}

void prepare_field(form_field& field) {
    if (is_choice(field) || field.field_text == nullptr || field.field_max < 0) {
        return;
    }
    int length = field_length(field);
    // Clears the terminator and the rest of the buffer: with field_max 10 and a text of 4, the 7
    // bytes 4 to 10. The length must not exceed field_max.
    std::memset(field.field_text + length, 0, static_cast<std::size_t>(field.field_max - length + 1));
}

}  // namespace

int run_form(form_desc& form) {
    int shape = get_cursor_shape();
    bool mono = get_video_mode() == 7;
    form_run run{.form = form,
                 .edit_colour = static_cast<std::uint8_t>(mono ? 0x70 : 0x0F),
                 .overwrite_shape = {mono ? 11 : 6, mono ? 12 : 7},
                 .insert_shape = {mono ? 6 : 4, mono ? 12 : 7},
                 .insert_mode = false};
    set_mode_cursor(run);

    form_field* fields[form_field_limit] = {};
    int count = chain_fields(form.head, fields);
    for (int i = 0; i < count; ++i) {
        prepare_field(*fields[i]);
        draw_field(*fields[i], 1, run);
    }
    if (form.field_number > count || form.field_number < 0) {
        form.field_number = 1;
    }
    // An empty chain also leaves here, so the loop below never indexes before fields[0].
    if (form.field_number == 0 || count == 0) {
        hide_cursor();
        int key = wait_key();
        set_cursor_shape(shape >> 8, shape & 0xFF);
        return key;
    }

    int key = 0;
    for (;;) {
        count = chain_fields(form.head, fields);
        if (form.field_number > count) {
            form.field_number = 1;
        }
        form_field* field = fields[form.field_number - 1];
        set_cursor(field->field_row, field->field_col);
        // Must come after the cursor is placed and before the field is redrawn in the edit colour,
        // which would replace this attribute.
        int entry_attribute = read_attribute();
        the_display().screen.attribute = run.edit_colour;
        draw_field(*field, 1, run);

        key = edit_field(&field, &form.head, run, entry_attribute);
        int character = key_char(key);
        int scan = key_scan(key);
        // Exit keys are tested before movement, so Enter in exit_chars ends the run instead of
        // going to the next field.
        if ((scan != 0 && in_key_set(form.exit_scans, scan)) ||
            (character != 0 && in_key_set(form.exit_chars, character))) {
            break;
        }
        // A field linked to itself keeps the cursor at that end of the form.
        if (character == key_tab || character == key_enter || key == key_down) {
            if (field->next_field != field) {
                // With three fields, 3 is followed by 1.
                form.field_number = form.field_number < count ? form.field_number + 1 : 1;
            }
        } else if (key == key_shift_tab || key == key_up) {
            if (field->prev_field != field) {
                form.field_number = form.field_number > 1 ? form.field_number - 1 : count;
            }
        }
    }
    set_cursor_shape(shape >> 8, shape & 0xFF);
    return key;
}

}  // namespace toolkit
