/*
 * Builds vertical menus out of toolkit form fields: fill each item, link them, then run the form.
 */
#include "logreview/menu_form.h"

#include "toolkit/toolkit.h"

namespace logreview {

void set_menu_item(toolkit::form_field& item, int row, int column, int width, char* text,
                   const char* help_file) {
    item = toolkit::form_field{
        .alt_prev = &item, .field_row = row, .field_col = column, .field_width = width,
        .field_max = width, .field_text = text, .field_chars = "", .field_help = help_file,
        .alt_next = &item};
}

void chain_fields(toolkit::form_field* fields, int count, bool stop_at_ends) {
    for (int i = 0; i < count; ++i) {
        toolkit::form_field& f = fields[i];
        // With stop_at_ends the outer fields link to themselves, otherwise to null; of four, the
        // first's previous is then itself.
        f.prev_field = i > 0 ? &fields[i - 1] : (stop_at_ends ? &f : nullptr);
        f.next_field = i + 1 < count ? &fields[i + 1] : (stop_at_ends ? &f : nullptr);
    }
}

int run_menu(toolkit::form_field* items, int& choice, const char* fallback_help) {
    toolkit::form_desc form{
        .head = items, .field_number = 1, .exit_chars = form_exit_chars,
        .exit_scans = form_exit_scans, .left_bracket = ' ', .right_bracket = ' ', .left_more = ' ',
        .right_more = ' ', .help_escape = '$', .fallback_help = fallback_help};
    const int key = toolkit::run_form(form);
    // Choice is output only, and is set whichever key ended the form, Esc included.
    choice = form.field_number;
    return key;
}

}  // namespace logreview
