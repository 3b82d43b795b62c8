// tovwidgets: runs one window, list or form of the screen toolkit, chosen by
// the first argument, and writes what the caller of the toolkit would read
// afterwards (keys, highlighted items, marks, field texts) to standard
// output. Used by the scripted end-to-end tests.
//
//   tovwidgets list30 | list30-twice | lazy | slide | browse | blocked | two | two-right-empty
//              | empty | drawonly | corners | form-date | form-long | menu5
//              | menu4 | field0 | choice | mono-list | divide

#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/toolkit.h"

namespace {

using toolkit::char_keys;
using toolkit::form_field;
using toolkit::help_record;
using toolkit::list_pane;
using toolkit::scan_keys;
using toolkit::window_desc;
using enum toolkit::key_value;

help_record help{.help_file = "LIST.HLP", .help_escape = '$'};

// The order ignores case: "carter, cy" stands between Baker and Davis, and "smith, sam" before
// "Smythe, Syd". A plain byte comparison would put the lower-case names last, so code that
// searches this list must fold case.
const char* const names[30] = {
    "Adams, Amy",  "Baker, Bob",  "carter, cy",   "Davis, Dan",   "Evans, Eve", "Fox, Fay",
    "Green, Gil",  "Hill, Hal",   "Irwin, Ida",   "Jones, Jo",    "King, Kim",  "Lee, Lou",
    "Moore, May",  "Nash, Ned",   "Owens, Oz",    "Price, Pat",   "Quinn, Q",   "Reed, Rae",
    "sanders, sal", "Scott, Sue", "smith, sam",   "Smythe, Syd",  "Stone, Stu", "Turner, Tom",
    "Usher, Una",  "Vance, Val",  "Wood, Wes",    "Xu, Xia",      "Young, Yul", "Zane, Zoe",
};

// Forty slots although there are 30 names, because the slide scenario sets item_count to 40.
// marks1 has only 30 entries, so a pane with more items than that must run with marks set to
// nullptr.
const char* items1[40];
const char* items2[30];
std::uint8_t marks1[30];

// Stays out of the window until two_panes links it behind pane1 and raises pane_count. It has no
// marks array, so its printed marks are empty.
list_pane pane2{
    .pane_index = 2, .item_count = 0, .items = items2, .pane_title = "Students Without Logs",
    .home_text = "Home", .pgup_text = "PgUp", .end_text = "End", .pgdn_text = "PgDn",
    .counter_text = "Highlighted Item \xff of ", .current_item = 0, .top_item = 0,
    .exit_chars = char_keys<key_esc>, .exit_scans = scan_keys<key_f10>, .blocked_chars = "",
    .blocked_scans = ""};
list_pane pane1{
    .pane_index = 1, .item_count = 30, .items = items1, .marks = marks1, .pane_title = "Students",
    .home_text = "Home", .pgup_text = "PgUp", .end_text = "End", .pgdn_text = "PgDn",
    .counter_text = "Highlighted Item \xff of ", .current_item = 0, .top_item = 0,
    .exit_chars = char_keys<key_esc>, .exit_scans = scan_keys<key_f10>, .blocked_chars = "",
    .blocked_scans = ""};

window_desc window{
    .left = 1, .top = 1, .right = 80, .bottom = 25, .title = "Widget List", .subtitle = "",
    .key_line = "[F1]=Help  [F10]=Continue  [Esc]=Exit", .help = &help,
    .colours = toolkit::standard_colours, .pane_count = 1, .current_pane = 1, .first_pane = &pane1};

void print_pane(const char* name, const list_pane& pane) {
    std::printf("%s last_key=%04x current=%d top=%d marks=", name, pane.last_key,
                pane.current_item, pane.top_item);
    // The null test comes first because browse, slide and pane2 have no marks; for them the line
    // ends right after "marks=".
    for (int i = 0; pane.marks != nullptr && i < pane.item_count; ++i) {
        std::printf("%d", pane.marks[i]);
    }
    std::printf("\n");
}

// Nothing is reset before or after the run, so a second call starts from the current_item,
// top_item and marks that the first one left in the globals.
void run_and_print() {
    int marked = toolkit::run_window(window, nullptr);
    std::printf("run marked=%d pane=%d\n", marked, window.current_pane);
    print_pane("pane1", pane1);
    if (window.pane_count > 1) {
        print_pane("pane2", pane2);
    }
}

void lazy_items(int first, int last) {
    std::printf("callback %d %d\n", first, last);
    // Both ends of the range count, and the bound of 30 protects names: a request for 25 to 34
    // fills 25 to 29 and ignores the rest.
    for (int i = first; i <= last && i < 30; ++i) {
        items1[i] = names[i];
    }
}

char browse_lines[40][24];

// A supplier that slides its slots the way a window over a long file does:
// asked for slot 19 or beyond the first time, it moves its lines ten slots
// down and the view with them.
int slide_offset = 0;
void sliding_lines(int first, int last) {
    std::printf("callback %d %d\n", first, last);
    // The offset test lets the slide happen once. Since first is at least 19 here, taking ten away
    // leaves it at 9 or more, so the index below cannot turn negative.
    if (first >= 19 && slide_offset == 0) {
        slide_offset = 10;
        // Slots filled earlier hold text numbered with the old offset. All of them are emptied,
        // and only the shifted range is refilled in this call.
        for (auto& item : items1) {
            item = nullptr;
        }
        pane1.top_item -= 10;
        first -= 10;
        last -= 10;
    }
    for (int i = first; i <= last && i < 40; ++i) {
        std::snprintf(browse_lines[i], sizeof browse_lines[i], "Line %02d", i + slide_offset + 1);
        items1[i] = browse_lines[i];
    }
}

void two_panes(int left_count, int right_count) {
    window.pane_count = 2;
    window.title = "Class";
    window.subtitle = "Report All Activity";
    pane1.pane_title = "Students With Logs";
    pane1.item_count = left_count;
    pane1.next_pane = &pane2;
    pane2.item_count = right_count;
    for (int i = 0; i < right_count; ++i) {
        // Takes the last right_count names: with 3 the index runs from 27 to 29, giving Xu, Young
        // and Zane. A count above 30 would start before the array.
        items2[i] = names[29 - right_count + 1 + i];
    }
    if (left_count == 0) {
        pane1.marks = nullptr;
        pane1.current_item = -1;
        pane2.blocked_scans = scan_keys<key_left>;
        window.current_pane = 2;
    }
    // An empty pane has no item to highlight, hence index -1, and the right arrow joins the left
    // pane's blocked keys because there is nothing to move to.
    if (right_count == 0) {
        pane2.current_item = -1;
        pane1.blocked_scans = scan_keys<key_right>;
    }
}

// Forms.

char month[3] = "12";
char day[3] = "22";
char year[5] = "2026";
const char date_chars[] = "0123456789\xff\r";

// The three date fields are defined last to first so that each next_field can take the address of
// a field already defined. The prev_field links are missing here and come from link().
form_field year_field{
    .field_row = 12, .field_col = 63, .field_width = 4, .field_max = 4, .field_text = year,
    .field_chars = date_chars, .field_help = "TOVDAT2.HLP"};
form_field day_field{
    .field_row = 12, .field_col = 49, .field_width = 2, .field_max = 2, .field_text = day,
    .field_chars = date_chars, .field_help = "TOVDAT2.HLP", .next_field = &year_field};
form_field month_field{
    .field_row = 12, .field_col = 33, .field_width = 2, .field_max = 2, .field_text = month,
    .field_chars = date_chars, .field_help = "TOVDAT2.HLP", .next_field = &day_field};

// Room for field_max (70) characters and the terminator. The field shows only 38 columns, so
// longer text exercises the more-text markers "<" and ">".
char description[71] = "";
char code[6] = "12";
// Empty until run_long_form fills it with the 96 characters 0x20 to 0x7F; the 97th byte stays
// zero, as static storage starts out, and ends the string.
char any_chars[97];
form_field code_field{
    .field_row = 14, .field_col = 31, .field_width = 5, .field_max = 5, .field_text = code,
    .field_chars = "0123456789", .field_help = "CODE.HLP"};
form_field description_field{
    .field_row = 11, .field_col = 31, .field_width = 38, .field_max = 70,
    .field_text = description, .field_chars = any_chars, .field_help = "DESC.HLP",
    .next_field = &code_field};

char menu_texts[5][46];
form_field menu_items[5];

char print_text[] = " Print the Report ";
char save_text[] = "  Save to a File  ";
char name_text[11] = "H:";
form_field name_field{
    .field_row = 12, .field_col = 30, .field_width = 10, .field_max = 10, .field_text = name_text,
    .field_chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ:\\.", .field_help = "NAME.HLP"};
// Shares row 8, column 30 with print_choice, as the other alternative for the same place. Its own
// alternate links are set in run_choice_form, since print_choice is defined only after it.
form_field save_choice{
    .field_row = 8, .field_col = 30, .field_width = 18, .field_max = 18, .field_text = save_text,
    .field_chars = "", .field_help = "CHOICE.HLP", .next_field = &name_field};
form_field print_choice{
    .alt_prev = &save_choice, .field_row = 8, .field_col = 30, .field_width = 18, .field_max = 18,
    .field_text = print_text, .field_chars = "", .field_help = "CHOICE.HLP",
    .alt_next = &save_choice, .next_field = &name_field};

// A real division instruction, which the processor traps.
__attribute__((noinline, no_sanitize("undefined"))) int divide(int a, int b) {
    // Volatile operands keep the compiler from working out the quotient in advance or dropping the
    // division.
    volatile int dividend = a;
    volatile int divisor = b;
    return dividend / divisor;
}

// Overwrites both links of each field and leaves nullptr at the two ends. A caller that wants
// other ends must set them afterwards, as run_menu does.
void link(form_field* const* fields, int n) {
    for (int i = 0; i < n; ++i) {
        fields[i]->prev_field = i > 0 ? fields[i - 1] : nullptr;
        fields[i]->next_field = i + 1 < n ? fields[i + 1] : nullptr;
    }
}

// Has to run before labels are written or the form starts, since it draws the window they appear
// on. pane1 is emptied first because run_scenario has already filled it with names.
void form_window(const char* key_line) {
    window.title = "Widget Form";
    window.subtitle = "";
    window.key_line = key_line;
    window.current_pane = 0;
    pane1.pane_title = "";
    pane1.item_count = 0;
    pane1.current_item = 0;
    toolkit::run_window(window, nullptr);
}

// A form of the widgets: F10 or one of exit_chars ends it; markers holds the
// left and right brackets and the left and right more-text markers.
toolkit::form_desc widget_form(form_field* head, int field_number, const char* exit_chars,
                               const char* markers, const char* fallback_help) {
    // markers is read at four fixed positions, so it must hold at least four characters; blanks
    // stand for markers that should not show, as in "[]  ".
    return {.head = head, .field_number = field_number, .exit_chars = exit_chars,
            .exit_scans = scan_keys<key_f10>, .left_bracket = markers[0],
            .right_bracket = markers[1], .left_more = markers[2], .right_more = markers[3],
            .help_escape = '$', .fallback_help = fallback_help};
}

void print_form(int key, int field, form_field* head) {
    std::printf("form key=%04x field=%d", key, field);
    // Walks until a null next_field, so it must not be given a list whose last field links to
    // itself, such as the four-item menu.
    for (form_field* f = head; f != nullptr; f = f->next_field) {
        std::printf(" [%s]", f->field_text);
    }
    std::printf("\n");
}

void write_labels(int row, const char* const* labels, const int* columns, int n) {
    for (int i = 0; i < n; ++i) {
        toolkit::set_cursor(row, columns[i]);
        toolkit::tty_put_text(labels[i]);
    }
}

int run_date_form() {
    form_window("[F1]=Help  [F10]=Continue  [Esc]=Exit");
    const char* labels[] = {"Month:", "Day:", "Year:"};
    const int columns[] = {26, 44, 57};
    // Each label stops short of its field by one free column: "Month:" covers columns 26 to 31 and
    // month_field starts at 33.
    write_labels(12, labels, columns, 3);
    form_field* fields[] = {&month_field, &day_field, &year_field};
    link(fields, 3);
    toolkit::form_desc form =
        widget_form(&month_field, 1, char_keys<key_enter, key_esc>, "[]  ", "TOVDATE.HLP");
    int key = toolkit::run_form(form);
    print_form(key, form.field_number, form.head);
    return 0;
}

int run_long_form() {
    for (int c = 0x20; c <= 0x7F; ++c) {
        any_chars[c - 0x20] = static_cast<char>(c);
    }
    form_window("[F1]=Help  [F10]=Save Changes  [Esc]=Exit");
    form_field* fields[] = {&description_field, &code_field};
    link(fields, 2);
    // The fallback here is a help text itself, with "$" codes, where the other forms pass the name
    // of a help file.
    toolkit::form_desc form = widget_form(&description_field, 1, char_keys<key_esc>, "[]<>",
                                          "$cNo help available.$c $b[Esc]=Exit Help$b");
    int key = toolkit::run_form(form);
    print_form(key, form.field_number, form.head);
    return 0;
}

// A start_field of 1 or 0 gives five items and is passed on as it is; a negative one gives four
// items and starts at 1.
int run_menu(int start_field) {
    static const char* const options[5] = {
        "Report Today's Activity", "Report Activity On and Before a Certain Date",
        "Report Activity On and After a Certain Date", "Report Activity On and Between Two Dates",
        "Report All Activity"};
    form_window("[F1]=Help  [F10]=Continue  [Esc]=Exit");
    // A start field below 0 asks for four items with nothing above the first
    // or below the last.
    int n = start_field < 0 ? 4 : 5;
    form_field* fields[5];
    for (int i = 0; i < n; ++i) {
        // One marker byte and 44 padded columns make the field width of 45, and the terminator
        // fills the 46th byte. The longest option, "Report Activity On and Before a Certain Date",
        // has exactly 44 characters, so a longer one would be cut.
        std::snprintf(menu_texts[i], sizeof menu_texts[i], "\xf9%-44s", options[i]);
        form_field& f = menu_items[i];
        // The assignment replaces the whole field and so clears its prev_field and next_field;
        // link() therefore has to come after this loop. The alternate links point back to the item
        // itself, so it has no other alternative.
        f = form_field{
            .alt_prev = &f, .field_row = 8 + 2 * i, .field_col = 23, .field_width = 45,
            .field_max = 45, .field_text = menu_texts[i], .field_chars = "",
            .field_help = "TOVDATE.HLP", .alt_next = &f};
        fields[i] = &f;
    }
    link(fields, n);
    // Must follow link(), which put nullptr at both ends. With the ends linked to themselves, a
    // step past the first or last item lands on the same item.
    if (start_field < 0) {
        fields[n - 1]->next_field = fields[n - 1];
        fields[0]->prev_field = fields[0];
        start_field = 1;
    }
    toolkit::form_desc form =
        widget_form(fields[0], start_field, char_keys<key_enter, key_esc>, "    ", "TOVDATE.HLP");
    int key = toolkit::run_form(form);
    std::printf("menu key=%04x field=%d\n", key, form.field_number);
    return 0;
}

int run_choice_form() {
    form_window("[F1]=Help  [F10]=Continue  [Esc]=Exit");
    // Closes the ring of two: each choice is now both the previous and the next alternate of the
    // other.
    save_choice.alt_prev = &print_choice;
    save_choice.alt_next = &print_choice;
    print_choice.next_field = &name_field;
    name_field.prev_field = &print_choice;
    toolkit::form_desc form =
        widget_form(&print_choice, 1, char_keys<key_esc>, "[]  ", "CHOICE.HLP");
    int key = toolkit::run_form(form);
    // Reads form.head after the run instead of naming print_choice, because the form may have
    // swapped in save_choice. linked=1 tells that the name field's back link follows whichever
    // choice is now the head.
    std::printf("choice key=%04x field=%d head=[%s] name=[%s] linked=%d\n", key,
                form.field_number, form.head->field_text, name_field.field_text,
                name_field.prev_field == form.head ? 1 : 0);
    return 0;
}

int run_scenario(const std::string& name) {
    // Done for every scenario; lazy and slide empty the slots again, and browse points them at its
    // own lines.
    for (int i = 0; i < 30; ++i) {
        items1[i] = names[i];
    }
    if (name == "list30" || name == "mono-list") {
        run_and_print();
    } else if (name == "list30-twice") {
        run_and_print();
        run_and_print();
    } else if (name == "lazy") {
        for (auto& item : items1) {
            item = nullptr;
        }
        int marked = toolkit::run_window(window, lazy_items);
        std::printf("run marked=%d\n", marked);
        print_pane("pane1", pane1);
    } else if (name == "browse") {
        for (int i = 0; i < 30; ++i) {
            std::snprintf(browse_lines[i], sizeof browse_lines[i], "Line %02d", i + 1);
            items1[i] = browse_lines[i];
        }
        // Without marks and with no current item the pane only scrolls. The second run starts from
        // the top_item where the first one ended.
        pane1.marks = nullptr;
        pane1.current_item = -1;
        pane1.exit_scans = scan_keys<key_f10, key_f3>;
        run_and_print();
        run_and_print();
    } else if (name == "slide") {
        for (auto& item : items1) {
            item = nullptr;
        }
        // Beyond the 30 entries of marks1, so marks is taken away as well.
        pane1.item_count = 40;
        pane1.marks = nullptr;
        pane1.current_item = -1;
        toolkit::run_window(window, sliding_lines);
        print_pane("pane1", pane1);
    } else if (name == "two") {
        two_panes(5, 3);
        run_and_print();
    } else if (name == "two-right-empty") {
        two_panes(5, 0);
        run_and_print();
    } else if (name == "empty") {
        pane1.item_count = 0;
        run_and_print();
    } else if (name == "blocked") {
        pane1.blocked_chars = "a";
        pane1.blocked_scans = scan_keys<key_ins, key_del>;
        run_and_print();
    } else if (name == "drawonly") {
        window.current_pane = -1;
        int marked = toolkit::run_window(window, nullptr);
        std::printf("drawn marked=%d\n", marked);
    } else if (name == "corners") {
        // Rows 10 and 11 leave no row between the top and bottom edges of the window.
        window.top = 10;
        window.bottom = 11;
        toolkit::run_window(window, nullptr);
    } else if (name == "form-date") {
        return run_date_form();
    } else if (name == "form-long") {
        return run_long_form();
    } else if (name == "menu5") {
        return run_menu(1);
    } else if (name == "menu4") {
        return run_menu(-1);
    } else if (name == "field0") {
        return run_menu(0);
    } else if (name == "choice") {
        return run_choice_form();
    } else if (name == "divide") {
        volatile int zero = 0;
        // The trap strikes while the argument is being computed, so nothing is printed and the
        // return below is not reached; the fault test expects exit code 3.
        std::printf("%d\n", divide(7, zero));
    } else {
        std::fprintf(stderr, "tovwidgets: unknown scenario %s\n", name.c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    toolkit::program_start({.name = "TOVWIDGETS", .ident = "This Program", .message_on_a_new_line = true}, true);
    std::string scenario = argc > 1 ? argv[1] : "";
    // Comes before the colour and the clearing, so that both apply to the monochrome mode.
    if (scenario == "mono-list") {
        toolkit::set_video_mode(7);
    }
    toolkit::set_colour(7, 1);
    toolkit::clear_screen();
    int code = run_scenario(scenario);
    // Standard output is buffered when it goes to a pipe or file, so the result lines are pushed
    // out before exit_program ends the process.
    std::fflush(stdout);
    toolkit::exit_program(code);
}
