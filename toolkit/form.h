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

// Runs the form from field *field_number (1-based) until a key of exit_chars
// (character keys) or exit_scans (extended keys) is pressed; both are key
// sets (char_keys, scan_keys).
// With field number 0 the fields are only drawn and the next key is
// returned. Returns the ending key as wait_key gives it; *field_number then
// names the current field and *form_head the first field of the chain (a
// choice alternative may have replaced it).
int run_form(form_field** form_head, int* field_number, const char* exit_chars,
             const char* exit_scans, char left_bracket, char right_bracket, char left_more,
             char right_more, char help_escape, const char* fallback_help,
             std::uint8_t* work_area);

}  // namespace toolkit
