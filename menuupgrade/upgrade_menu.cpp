#include "menuupgrade/upgrade_menu.h"

#include <algorithm>
#include <vector>

namespace menuupgrade {

namespace {

using std::string_view;
constexpr auto npos = string_view::npos;

// `missing` is kept apart from `damaged` because callers judge it differently: without a "SET T="
// line the upgrade fails, while without a title or slot the template counts as damaged.
enum class seek { found, missing, damaged, overflow };

// Copies template lines to the new menu up to the first one of `kind`, which
// is left in *line and not written.
seek copy_until(line_reader& tmpl, menu_writer& out, line_kind kind, string_view* line) {
    for (;;) {
        line_status status = read_line(tmpl, line);
        if (status == line_status::end) return seek::missing;
        if (status == line_status::too_long) return seek::damaged;
        if (classify_line(*line) == kind) return seek::found;
        if (!write_line(out, *line)) return seek::overflow;
    }
}

// Copies the rest of the template.
int copy_rest(line_reader& tmpl, menu_writer& out) {
    string_view line;
    for (;;) {
        line_status status = read_line(tmpl, &line);
        // The template's end is the normal way out here, unlike in copy_until, where it means that
        // the wanted line was not found.
        if (status == line_status::end) return upgrade_done;
        if (status == line_status::too_long) return template_damaged;
        if (!write_line(out, line)) return upgrade_failed;
    }
}

// The value of the old menu's next "SET T=" or "SET C=" line, searched from
// *from; *from then stands at the end of that value.
bool find_variable(string_view old_menu, std::size_t* from, string_view prefix,
                   string_view* value) {
    std::size_t at = find_blind(old_menu, *from, prefix);
    if (at == npos) return false;
    std::size_t start = at + prefix.size();
    std::size_t end = old_menu.find('\n', start);
    if (end == npos) end = old_menu.size();
    if (end == start) return false;
    *value = old_menu.substr(start, end - start);
    *from = end;
    return true;
}

// Writes the template's SET line with the old menu's value after its "=".
int transfer_variable(string_view tmpl_line, string_view old_menu, std::size_t* from,
                      menu_writer& out) {
    static_assert(formats::set_teacher_prefix.size() == formats::set_class_prefix.size());
    constexpr std::size_t prefix_length = formats::set_teacher_prefix.size();
    string_view value;
    if (!find_variable(old_menu, from, tmpl_line.substr(0, prefix_length), &value)) {
        return upgrade_failed;
    }
    if (prefix_length + value.size() > max_line_length) return upgrade_failed;
    std::string line(tmpl_line.substr(0, prefix_length));
    line += value;
    return write_line(out, line) ? upgrade_done : upgrade_failed;
}

int transfer_variables(line_reader& tmpl, string_view old_menu, std::size_t* from,
                       menu_writer& out) {
    string_view line;
    switch (copy_until(tmpl, out, set_t_line, &line)) {
        case seek::found: break;
        case seek::missing:
        case seek::overflow: return upgrade_failed;
        case seek::damaged: return template_damaged;
    }
    if (int result = transfer_variable(line, old_menu, from, out)) return result;
    // The "SET C=" line must follow "SET T=" directly in the template; another line between them
    // fails the upgrade.
    line_status status = read_line(tmpl, &line);
    if (status == line_status::too_long) return template_damaged;
    if (status == line_status::end || classify_line(line) != set_c_line) return upgrade_failed;
    return transfer_variable(line, old_menu, from, out);
}

// The old menu's title: the text between the two box characters of its
// second "TITLE:" line. *from then stands at the start of the next line.
bool find_old_title(string_view old_menu, std::size_t* from, string_view* title) {
    constexpr string_view marker = formats::menu_title_prefix;
    std::size_t first = find_blind(old_menu, *from, marker);
    if (first == npos) return false;
    std::size_t second = find_blind(old_menu, first + marker.size(), marker);
    if (second == npos) return false;
    std::size_t line_end = old_menu.find('\n', second);
    if (line_end == npos) line_end = old_menu.size();
    string_view line = old_menu.substr(0, line_end);
    std::size_t open = line.find(box_char, second + marker.size());
    if (open == npos) return false;
    std::size_t close = line.find(box_char, open + 1);
    if (close == npos) return false;
    *title = line.substr(open + 1, close - open - 1);
    *from = line_end < old_menu.size() ? line_end + 1 : line_end;
    return true;
}

int transfer_title(line_reader& tmpl, string_view old_menu, std::size_t* from, menu_writer& out) {
    string_view line;
    switch (copy_until(tmpl, out, menu_title_line, &line)) {
        case seek::found: break;
        case seek::overflow: return upgrade_failed;
        case seek::missing:
        case seek::damaged: return template_damaged;
    }
    // The first title line is copied as it is; the second, which must follow at once, receives the
    // old title.
    if (!write_line(out, line)) return upgrade_failed;
    if (read_line(tmpl, &line) != line_status::read || classify_line(line) != menu_title_line) {
        return template_damaged;
    }
    std::size_t open = line.find(box_char);
    // Without an opening box, open + 1 would wrap to 0, so `close` is set to npos directly and the
    // one test below covers both boxes.
    std::size_t close = open == npos ? npos : line.find(box_char, open + 1);
    if (close == npos) return template_damaged;

    string_view old_title;
    if (!find_old_title(old_menu, from, &old_title)) return upgrade_failed;
    std::size_t new_width = close - open - 1;
    // A title wider than the template's box is refused, not cut.
    if (new_width < old_title.size()) return upgrade_failed;

    std::string title_line(line);
    // The box is blanked first, which removes the template's own title, and the old title is then
    // centred in it. With a width of 10 and a title of 5, the offset is (10 - 5 + 1) / 2 = 3,
    // leaving 3 spaces on the left and 2 on the right. Both replacements keep the length, so the
    // closing box stays in its column.
    title_line.replace(open + 1, new_width, new_width, ' ');
    title_line.replace(open + 1 + (new_width - old_title.size() + 1) / 2, old_title.size(),
                       old_title);
    return write_line(out, title_line) ? upgrade_done : upgrade_failed;
}

enum class item_search { found, none, too_long };

// The items the template holds itself, outside its slots, each as its kind
// marker and text. A menu that an earlier upgrade built from the template
// holds them too; they are the template's, not the user's.
using template_items = std::vector<string_view>;

template_items items_of_template(string_view tmpl) {
    template_items items;
    line_reader lines{tmpl, 0};
    string_view line;
    for (line_status status; (status = read_line(lines, &line)) != line_status::end;) {
        if (status == line_status::read && is_user_item(line)) items.push_back(line.substr(1));
    }
    return items;
}

bool template_holds(const template_items& items, string_view item) {
    return std::find(items.begin(), items.end(), item.substr(1)) != items.end();
}

// The old menu's next user item; empty and withdrawn items, the template's
// own items and other lines are passed over.
item_search next_item(line_reader& old_lines, const template_items& own, string_view* item) {
    for (;;) {
        line_status status = read_line(old_lines, item);
        if (status == line_status::end) return item_search::none;
        if (!is_user_item(*item)) continue;
        if (status != line_status::read) return item_search::too_long;
        if (!template_holds(own, *item)) return item_search::found;
    }
}

int fill_slots(line_reader& tmpl, string_view old_menu, std::size_t from, menu_writer& out) {
    const template_items own = items_of_template(tmpl.text);
    string_view slot;
    switch (copy_until(tmpl, out, slot_line, &slot)) {
        case seek::found: break;
        case seek::overflow: return upgrade_failed;
        case seek::missing:
        case seek::damaged: return template_damaged;
    }
    line_reader old_lines{old_menu, from};
    // The template line that stands next and is not yet written.
    string_view pending = slot;
    bool have_pending = true;
    int placed = 0;
    while (placed < max_menu_items) {
        string_view item;
        item_search search = next_item(old_lines, own, &item);
        if (search == item_search::too_long) return upgrade_failed;
        if (search == item_search::none) break;
        std::string line(1, pending[0]);
        line += item.substr(1);
        if (!write_line(out, line)) return upgrade_failed;
        ++placed;
        line_status status = read_line(tmpl, &pending);
        have_pending = status == line_status::read;
        if (status == line_status::too_long) return template_damaged;
        if (!have_pending || classify_line(pending) != slot_line) {
            // Every slot is taken: the items that are left have no place.
            string_view rest;
            if (next_item(old_lines, own, &rest) != item_search::none) return too_many_items;
            break;
        }
    }
    if (placed == max_menu_items) {
        string_view rest;
        if (next_item(old_lines, own, &rest) != item_search::none) return too_many_items;
    }
    if (have_pending && !write_line(out, pending)) return upgrade_failed;
    return copy_rest(tmpl, out);
}

}  // namespace

int build_upgraded_menu(int kind, const menu_templates& templates, string_view old_menu,
                        menu_writer& out) {
    if (kind < administrator_menu || kind > application_menu) return upgrade_failed;
    string_view chosen = templates.first;
    if (kind == student_menu && find_blind(old_menu, 0, change_password_item) == npos) {
        chosen = templates.second;
    }
    if (kind == class_teacher_menu) chosen = templates.second;

    line_reader tmpl{chosen, 0};
    std::size_t from = 0;  // where the next search in the old menu starts
    if (kind == class_student_menu || kind == class_teacher_menu) {
        if (int result = transfer_variables(tmpl, old_menu, &from, out)) return result;
    }
    if (int result = transfer_title(tmpl, old_menu, &from, out)) return result;
    if (kind >= student_menu && kind <= class_student_menu) {
        return fill_slots(tmpl, old_menu, from, out);
    }
    return copy_rest(tmpl, out);
}

}  // namespace menuupgrade
