// Roster, item file and activity logs of the demo class.
#include "tools/demo_class.h"

#include <algorithm>
#include <set>

#include "formats/class_item.h"
#include "formats/roster.h"
#include "formats/user_id.h"
#include "platform/ascii.h"
#include "tools/demo_calendar.h"
#include "tools/demo_catalogue.h"
#include "tools/demo_random.h"

namespace demo {

// Every flag is named one by one, so a new field in demo_shapes has to be added here and in the
// name table of the command line parser.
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

// Options may also be filled in without the command line, so the limits are applied again here: a
// negative count gives an empty class.
int student_count(const demo_options& o) { return std::clamp(o.students, 0, formats::max_class_students); }
int program_total(const demo_options& o) { return std::clamp(o.programs, 1, program_count); }

// The limit counts letters kept, not characters read, so skipped apostrophes and spaces use up
// none of it.
std::string upper_letters(const std::string& text, std::size_t limit) {
    std::string out;
    for (char c : text) {
        if (out.size() == limit) {
            break;
        }
        const char u = platform::ascii_upper(c);
        if (u >= 'A' && u <= 'Z') {
            out += u;
        }
    }
    return out;
}

}  // namespace

// The generator is created anew in each call, so equal options give the same roster every time.
// Students stay in the order drawn, and a smaller class is the beginning of a larger one with the
// same seed.
std::vector<demo_student> demo_roster(const demo_options& options) {
    demo_random rng = stream_of(options.seed, 1);
    std::vector<demo_student> students;
    std::set<std::pair<int, int>> names_taken;
    std::set<std::string> ids_taken;
    const int n = student_count(options);
    while (static_cast<int>(students.size()) < n) {
        int last = rng.below(static_cast<int>(last_names.size()));
        int first = rng.below(static_cast<int>(first_names.size()));
        // A pair already used is drawn again without adding a student.
        if (!names_taken.insert({last, first}).second) {
            continue;
        }
        demo_student s;
        s.name = std::string(last_names[last]) + ", " + first_names[first];
        std::string base = upper_letters(last_names[last], 7) + first_names[first][0];
        std::string id = base;
        // The insertion both tests and reserves the id, giving DOEA, DOEA2, DOEA3 and so on. The
        // base is shortened to make room for the digits, which keeps the id within 10 characters:
        // an 8-letter base loses its last letter once the number has three digits.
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
        // program_total never exceeds program_count, which keeps this index inside the table.
        const program_plan& plan = program_plans[static_cast<std::size_t>(p)];
        bool long_title = options.shapes.long_titles && p % 2 == 0;
        out.push_back({plan.name, long_title ? plan.long_title : plan.title});
    }
    return out;
}

std::vector<std::uint8_t> class_item_bytes(const std::string& description) {
    formats::class_item item;
    item.head = {1, 0};
    item.description = description;
    // The first operand is made a std::string because two plain character pointers cannot be
    // joined with +.
    const std::string rest = std::string(demo_class_id) + "^" + demo_teacher_id + "^S.MNU^T.MNU\r\n";
    item.rest.assign(rest.begin(), rest.end());
    return formats::encode_class_item(item);
}

// Records follow the order of the students, and each menu path is built from the student's own id
// with '#' passed as the file's mark.
std::vector<std::uint8_t> roster_bytes(const std::vector<demo_student>& students) {
    std::vector<std::uint8_t> out;
    out.reserve(students.size() * formats::roster_record_size);
    for (const demo_student& s : students) {
        formats::encode_roster_record(
            {s.name, s.user_id, "\\STUDENTS\\MENUS\\" + formats::user_file_name(s.user_id, '#')}, &out);
    }
    return out;
}

}  // namespace demo
