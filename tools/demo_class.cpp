// Roster, item file and activity logs of the demo class.
#include "tools/demo_class.h"

#include <algorithm>
#include <set>

#include "tools/demo_calendar.h"
#include "tools/demo_catalogue.h"
#include "tools/demo_random.h"
#include "tools/log_builder.h"

namespace demo {

demo_shapes all_shapes() {
    demo_shapes s;
    s.missing_parts = true;
    s.own_identifier_missing = true;
    s.long_titles = true;
    s.untitled_blocks = true;
    s.past_midnight = true;
    s.unknown_tuples = true;
    s.long_texts = true;
    s.bare_blocks = true;
    s.sparse_fields = true;
    s.big_blocks = true;
    return s;
}

namespace {

int student_count(const demo_options& o) { return std::clamp(o.students, 0, 499); }
int program_total(const demo_options& o) { return std::clamp(o.programs, 1, program_count); }

std::string upper_letters(const std::string& text, std::size_t limit) {
    std::string out;
    for (char c : text) {
        if (out.size() == limit) {
            break;
        }
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            out += c;
        }
    }
    return out;
}

std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

std::vector<demo_student> demo_roster(const demo_options& options) {
    demo_random rng = stream_of(options.seed, 1);
    std::vector<demo_student> students;
    std::set<std::pair<int, int>> names_taken;
    std::set<std::string> ids_taken;
    const int n = student_count(options);
    while (static_cast<int>(students.size()) < n) {
        int last = rng.below(static_cast<int>(last_names.size()));
        int first = rng.below(static_cast<int>(first_names.size()));
        if (!names_taken.insert({last, first}).second) {
            continue;
        }
        demo_student s;
        s.name = std::string(last_names[last]) + ", " + first_names[first];
        std::string base = upper_letters(last_names[last], 7) + first_names[first][0];
        std::string id = base;
        for (int k = 2; !ids_taken.insert(id).second; ++k) {
            std::string digits = std::to_string(k);
            id = base.substr(0, 10 - digits.size()) + digits;
        }
        s.user_id = id;
        students.push_back(s);
    }
    return students;
}

std::vector<demo_program> demo_programs(const demo_options& options) {
    std::vector<demo_program> out;
    for (int p = 0; p < program_total(options); ++p) {
        const program_plan& plan = program_plans[static_cast<std::size_t>(p)];
        bool long_title = options.shapes.long_titles && p % 2 == 0;
        out.push_back({plan.name, long_title ? plan.long_title : plan.title});
    }
    return out;
}

std::string file_name_form(const std::string& user_id) {
    std::string id = padded(user_id, 10);
    std::replace(id.begin(), id.end(), ' ', '_');
    return id.substr(0, 8) + "." + id.substr(8, 2);
}

std::vector<std::uint8_t> class_item_bytes(const std::string& description) {
    std::string text = std::string("\x01\x00", 2) + description + "^" + demo_class_id + "^" +
                       demo_teacher_id + "^S.MNU^T.MNU\r\n";
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> roster_bytes(const std::vector<demo_student>& students) {
    std::vector<std::uint8_t> out;
    out.reserve(students.size() * 70);
    for (const demo_student& s : students) {
        std::string name = padded(s.name, 25);
        std::replace(name.begin(), name.end(), ' ', '_');
        // Only the name's own blanks become "_"; the padding stays blank.
        for (std::size_t i = s.name.size(); i < 25; ++i) {
            name[i] = ' ';
        }
        std::string menu = padded("\\STUDENTS\\MENUS\\" + file_name_form(s.user_id) + "#", 31);
        std::string record = name + "(" + padded(s.user_id, 10) + ")" + menu + "\r\n";
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

}  // namespace demo
