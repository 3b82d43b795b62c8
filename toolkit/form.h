// Entry fields and forms: text fields with a visible width, a larger
// maximum, horizontal scrolling, insert and overwrite modes and a set of
// accepted characters; choice fields that step through rings of
// alternatives; menus as columns of choice fields.
#pragma once

#include <cstdint>

namespace toolkit {

// One field, usually a static initialised record of the application. The
// form is the chain through prev_field and next_field, starting at the
// caller's form_head; at most 10 fields. The field after the last is the
// first and the one before the first the last, unless the last field's
// next_field (the first field's prev_field) is the field itself: then Down,
// Tab and Enter (Up and Shift-Tab) stay there.
struct form_field {
    form_field* prev_field;
    form_field* alt_prev;    // choice fields: replaces this field on Left
    int field_row;           // screen row of the first character, 1-based
    int field_col;           // screen column of the first character
    int field_width;         // visible characters
    int field_max;           // maximum text length, at least field_width
    char* field_text;        // field_max + 1 bytes; zero bytes behind the text
    const char* field_chars; // accepted characters; those after a byte 0xFF are refused keys
    const char* field_help;  // help file of the field
    form_field* draw_next;   // drawn whenever this field is drawn
    form_field* alt_next;    // set: a choice field, replaced by this on Right
    form_field* next_field;
};

constexpr int form_field_limit = 10;

// One run of a form: its fields, where it starts, the keys that end it, the
// markers beside the fields and the help.
struct form_desc {
    form_field* head;   // the chain's first field; a choice alternative may replace it
    int field_number;   // 1-based field to start on, the current one when the run ends
    // Key sets (char_keys, scan_keys): the character keys and the extended
    // keys that end the run.
    const char* exit_chars;
    const char* exit_scans;
    // The markers left and right of a field: brackets where its view starts
    // at the first character (left) or reaches its maximum (right), "more"
    // markers where it could show more on that side.
    char left_bracket;
    char right_bracket;
    char left_more;
    char right_more;
    char help_escape;    // the markup escape of the help files
    const char* fallback_help;  // shown on F1 when the field's help file cannot be read
};

// Runs the form from field form.field_number until a key of its exit keys
// is pressed. With field number 0 the fields are only drawn and the next key
// is returned. Returns the ending key as wait_key gives it; form.field_number
// then names the current field and form.head the first field of the chain.
int run_form(form_desc& form);

}  // namespace toolkit
