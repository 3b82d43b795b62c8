/*
 * Draws form fields and edits one of them, key by key. edit_field tests each key against the
 * field's refused keys, then the keys that end a field, then F1; what is left goes to
 * replace_field in a choice field and to text_field_key in a text field. Typing changes field_text
 * in place, while an edit_state tracks cursor, length and scrolling; positions count from 1, so
 * position p is field_text[p - 1]. Insert mode is kept in the form_run and so outlasts the single
 * field.
 */
#include <cstring>

#include "toolkit/form_run.h"
#include "toolkit/clock.h"
#include "toolkit/display.h"
#include "toolkit/help.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"

namespace toolkit {

namespace {

constexpr unsigned char refused_marker = 0xFF;

void refusal_beep() { beep(300, 4); }

// field_chars: the accepted characters, then after a byte 0xFF the refused
// keys, which never end or leave the field.
bool accepted(const form_field& field, int c) {
    // A typed 0xFF is turned away here, since in field_chars that byte is the separator and not a
    // character.
    if (field.field_chars == nullptr || c <= 0 || c == refused_marker) {
        return false;
    }
    for (const char* p = field.field_chars; *p != '\0'; ++p) {
        auto b = static_cast<unsigned char>(*p);
        if (b == refused_marker) {
            return false;
        }
        if (b == c) {
            return true;
        }
    }
    return false;
}

bool refused(const form_field& field, int c) {
    if (field.field_chars == nullptr) {
        return false;
    }
    // The byte behind the separator starts a key set of its own, so the tail of field_chars can be
    // handed to in_key_set as it stands. Without a separator nothing is refused.
    const char* marker = std::strchr(field.field_chars, static_cast<char>(refused_marker));
    return marker != nullptr && in_key_set(marker + 1, c);
}

// Teletype output would act on these instead of showing them.
int shown_character(unsigned char c) {
    return c == 0 || c == 7 || c == 8 || c == 10 || c == 13 ? ' ' : c;
}

void put_marker(int row, int column, char marker) {
    // A field that starts in column 1 or ends in column 80 has no cell for the marker on that
    // side, so the marker is dropped.
    if (column < 1 || column > 80) {
        return;
    }
    set_cursor(row, column);
    bios_put_char(static_cast<unsigned char>(marker));
}

void draw_one(const form_field& field, int view_start, const form_run& run) {
    if (field.field_text == nullptr || field.field_width <= 0) {
        return;
    }
    int width = field.field_width;
    int max = field.field_max;
    int length = field_length(field);
    set_cursor(field.field_row, field.field_col);
    for (int i = 0; i < width; ++i) {
        int position = view_start + i;
        // Cells behind the text are written as blanks, which also wipes what a longer text or an
        // earlier scroll position left there.
        unsigned char c = position <= length ? static_cast<unsigned char>(field.field_text[position - 1]) : 0;
        tty_put_char(shown_character(c));
    }
    put_marker(field.field_row, field.field_col - 1,
               view_start == 1 ? run.form.left_bracket : run.form.left_more);
    // With field_width 10 and field_max 30, view_start 20 shows positions 20 to 29 and gets
    // right_more; view_start 21 reaches 30 and gets right_bracket. The test uses field_max, not
    // the text length, so right_more also appears when only empty positions follow.
    bool view_reaches_max = view_start + width - 1 >= max;
    put_marker(field.field_row, field.field_col + width,
               max > width && !view_reaches_max ? run.form.right_more : run.form.right_bracket);
}

// The editing state of the field being edited: the cursor's position in the
// text and the first position shown.
struct edit_state {
    // Stays within 1 and edit_length + 1, so the text never gets a gap of zero bytes. In a full
    // field it can be field_max + 1, where nothing can be typed.
    int edit_pos;
    int edit_length;
    int view_start;
};

int view_col(const edit_state& s) { return s.edit_pos - s.view_start + 1; }

void place_cursor(const form_field& field, const edit_state& s) {
    set_cursor(field.field_row, field.field_col + view_col(s) - 1);
}

// One place right; at the right edge of the view the view scrolls, except
// past the last position, where the cursor stands on the marker cell.
void cursor_right(const form_field& field, edit_state& s) {
    ++s.edit_pos;
    // With width 10 and field_max 30, going from 10 to 11 moves view_start to 2. Going from 30 to
    // 31 leaves view_start at 21, so the cursor lands in view column 11, on the right marker.
    if (view_col(s) > field.field_width && s.edit_pos <= field.field_max) {
        ++s.view_start;
    }
}

void cursor_left(edit_state& s) {
    --s.edit_pos;
    // The cursor moves by one, so it can be at most one position left of the view and a single
    // scroll step is enough.
    if (s.edit_pos < s.view_start) {
        --s.view_start;
    }
}

// Removes the character at a position; the rest moves left.
void remove_at(form_field& field, edit_state& s, int position) {
    if (position < 1 || position > field.field_max) {
        return;
    }
    char* text = field.field_text;
    for (int p = position; p < field.field_max; ++p) {
        text[p - 1] = text[p];
    }
    // The freed last byte becomes zero, so field_length finds the end of a text that filled the
    // whole field before.
    text[field.field_max - 1] = '\0';
    --s.edit_length;
}

void type_character(form_field& field, edit_state& s, const form_run& run, int c) {
    if (view_col(s) > field.field_width || s.edit_pos > field.field_max) {
        refusal_beep();
        return;
    }
    char* text = field.field_text;
    int max = field.field_max;
    if (run.insert_mode) {
        // Copies from the end down so that no character is overwritten before it has moved: with
        // "ABCD" and edit_pos 2, B, C and D shift right and position 2 is free for c. In a full
        // field the last character drops out and edit_length stays at max.
        for (int p = max - 1; p >= s.edit_pos; --p) {
            text[p] = text[p - 1];
        }
        if (s.edit_length < max) {
            ++s.edit_length;
        }
    } else if (s.edit_pos > s.edit_length) {
        s.edit_length = s.edit_pos;
    }
    text[s.edit_pos - 1] = static_cast<char>(c);
    cursor_right(field, s);
}

void move_right(form_field& field, edit_state& s) {
    if (s.edit_pos > field.field_max) {
        refusal_beep();
        return;
    }
    // Right at the end of the text appends a space, because the cursor may not pass a position
    // that has no character. A field that does not accept spaces therefore stops the cursor there.
    if (s.edit_pos > s.edit_length) {
        if (!accepted(field, ' ')) {
            refusal_beep();
            return;
        }
        field.field_text[s.edit_pos - 1] = ' ';
        s.edit_length = s.edit_pos;
    }
    cursor_right(field, s);
}

void move_end(const form_field& field, edit_state& s) {
    int width = field.field_width;
    int max = field.field_max;
    int target = s.edit_length + 1 > max + 1 ? max + 1 : s.edit_length + 1;
    if (target > s.view_start + width - 1) {
        // With width 10 and field_max 30, a text of 24 gives target 25 and view_start 16, the
        // cursor in the last cell of the view. A full text gives target 31 and view_start 21, the
        // cursor on the marker cell.
        s.view_start = target <= max ? target - width + 1 : max - width + 1;
    } else if (target < s.view_start) {
        s.view_start = target;
    }
    if (s.view_start < 1) {
        s.view_start = 1;
    }
    s.edit_pos = target;
}

// Puts a choice alternative in the place of the field in the chain.
void replace_field(form_field** field, form_field** form_head, form_field* with) {
    form_field* old = *field;
    if (with == nullptr) {
        refusal_beep();
        return;
    }
    if (with == old) {
        return;
    }
    // A field whose link points to itself is the end of the chain on that side. The replacement
    // must then point to itself too, not to the old field, which is leaving the chain.
    with->prev_field = old->prev_field == old ? with : old->prev_field;
    with->next_field = old->next_field == old ? with : old->next_field;
    if (with->prev_field != nullptr && with->prev_field != with) {
        with->prev_field->next_field = with;
    }
    if (with->next_field != nullptr && with->next_field != with) {
        with->next_field->prev_field = with;
    }
    if (*form_head == old) {
        *form_head = with;
    }
    *field = with;
}

bool ends_field(const form_run& run, int character, int scan) {
    // Character codes and scan codes are looked up in separate sets, because the same number can
    // occur in both with different meanings.
    if (character != 0) {
        return in_key_set(run.form.exit_chars, character) || character == key_tab || character == key_enter;
    }
    return in_key_set(run.form.exit_scans, scan) || scan == key_scan(key_shift_tab) ||
           scan == key_scan(key_up) || scan == key_scan(key_down);
}

// Acts on a key in a text field.
void text_field_key(form_field& field, edit_state& s, form_run& run, int character, int scan) {
    // Without a text buffer only Ins is let through, as it changes the mode of the run and touches
    // no text.
    if (field.field_text == nullptr && !(character == 0 && scan_key(scan) == key_ins)) {
        refusal_beep();
        return;
    }
    // Handled ahead of accepted(), so Backspace works without being listed in field_chars.
    if (character == key_backspace) {
        if (s.edit_pos == 1) {
            refusal_beep();
            return;
        }
        remove_at(field, s, s.edit_pos - 1);
        cursor_left(s);
        return;
    }
    if (character != 0) {
        if (accepted(field, character)) {
            type_character(field, s, run, character);
        } else {
            refusal_beep();
        }
        return;
    }
    switch (scan_key(scan)) {
        case key_left:
            if (s.edit_pos > 1) {
                cursor_left(s);
            }
            return;
        case key_right:
            move_right(field, s);
            return;
        case key_home:
            s.edit_pos = 1;
            s.view_start = 1;
            return;
        case key_end:
            move_end(field, s);
            return;
        case key_del:
            if (s.edit_pos <= s.edit_length) {
                remove_at(field, s, s.edit_pos);
            }
            return;
        case key_ins:
            run.insert_mode = !run.insert_mode;
            set_mode_cursor(run);
            return;
        default:
            refusal_beep();
            return;
    }
}

}  // namespace

void set_mode_cursor(const form_run& run) {
    const int* shape = run.insert_mode ? run.insert_shape : run.overwrite_shape;
    set_cursor_shape(shape[0], shape[1]);
}

int field_length(const form_field& field) {
    if (field.field_text == nullptr || field.field_max <= 0) {
        return 0;
    }
    // The search is bounded by field_max because a full field has no zero byte within its
    // field_max bytes; a plain strlen would run on past them.
    const void* end = std::memchr(field.field_text, 0, static_cast<std::size_t>(field.field_max));
    return end != nullptr ? static_cast<int>(static_cast<const char*>(end) - field.field_text)
                          : field.field_max;
}

void draw_field(const form_field& field, int view_start, const form_run& run) {
    int cursor = get_cursor();
    draw_one(field, view_start, run);
    int n = 0;
    // Two stops guard against a chain that loops: coming back to the starting field, and
    // form_field_limit for a loop that does not include it.
    for (const form_field* f = field.draw_next; f != nullptr && f != &field && n < form_field_limit;
         f = f->draw_next, ++n) {
        draw_one(*f, 1, run);
    }
    set_cursor(cursor >> 8, cursor & 0xFF);
}

int edit_field(form_field** field, form_field** form_head, form_run& run, int entry_attribute) {
    bool choice = is_choice(**field);
    if (choice) {
        hide_cursor();
    }
    // Each edit starts at position 1 with the view unscrolled. Nothing is drawn before the first
    // key, so the field is expected to be on the screen already.
    edit_state s{1, field_length(**field), 1};
    int key = 0;
    for (;;) {
        if (!choice) {
            place_cursor(**field, s);
        }
        key = wait_key();
        int character = key_char(key);
        int scan = key_scan(key);
        // Comes before ends_field, so a refused Tab or Enter beeps instead of leaving the field.
        // Extended keys have character 0 and skip this test.
        if (character != 0 && refused(**field, character)) {
            refusal_beep();
            continue;
        }
        if (ends_field(run, character, scan)) {
            break;
        }
        if (key == key_f1) {
            show_field_help((*field)->field_help, run.form.fallback_help, run.form.help_escape);
            // show_field_help ends by setting a cursor shape, so a choice field hides the cursor
            // again.
            if (choice) {
                hide_cursor();
            }
            continue;
        }
        if (choice) {
            if (key == key_left || key == key_right) {
                // replace_field changes *field itself, so the drawing below and the rest of the
                // loop work on the alternative.
                replace_field(field, form_head, key == key_left ? (*field)->alt_prev
                                                                : (*field)->alt_next);
                draw_field(**field, 1, run);
            } else {
                refusal_beep();
            }
            continue;
        }
        text_field_key(**field, s, run, character, scan);
        draw_field(**field, s.view_start, run);
    }
    // draw_field puts the cursor back where it found it, so setting it first leaves it on the
    // field's first cell. The redraw from position 1 undoes scrolling and replaces the editing
    // colour with entry_attribute.
    set_cursor((*field)->field_row, (*field)->field_col);
    the_display().screen.attribute = static_cast<std::uint8_t>(entry_attribute);
    draw_field(**field, 1, run);
    if (choice) {
        set_mode_cursor(run);
    }
    return key;
}

}  // namespace toolkit
