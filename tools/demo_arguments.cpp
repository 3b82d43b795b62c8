// The generator's command line.
#include <charconv>
#include <cstring>
#include <string_view>

#include "formats/roster.h"
#include "tools/demo_class.h"

namespace demo {
namespace {

// Parses the whole text as a decimal number. The end pointer must reach the end of the text, so
// "12x" is refused, as are an empty text and a leading plus sign. Both limits are allowed values.
// A number outside them has already been stored in `value` when false comes back, so use it only
// after true.
bool number(std::string_view text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= low && value <= high;
}

// Needs an exact match, case included, and only turns a flag on, so repeated calls add shapes up.
bool set_shape(demo_shapes& s, std::string_view name) {
    struct entry {
        const char* name;
        // A member pointer belongs to no object, which lets one constant table serve whichever `s`
        // is passed.
        bool demo_shapes::*flag;
    };
    static constexpr entry table[] = {
        {"missing-parts", &demo_shapes::missing_parts},
        {"own-identifier-missing", &demo_shapes::own_identifier_missing},
        {"long-titles", &demo_shapes::long_titles},
        {"untitled-blocks", &demo_shapes::untitled_blocks},
        {"past-midnight", &demo_shapes::past_midnight},
        {"unknown-tuples", &demo_shapes::unknown_tuples},
        {"long-texts", &demo_shapes::long_texts},
        {"bare-blocks", &demo_shapes::bare_blocks},
        {"sparse-fields", &demo_shapes::sparse_fields},
        {"big-blocks", &demo_shapes::big_blocks},
    };
    for (const entry& e : table) {
        if (name == e.name) {
            s.*e.flag = true;
            return true;
        }
    }
    return false;
}

// Splits YYYYMMDD by division: 19880520 / 100 is 198805, % 100 gives month 5, and 19880520 % 100
// gives day 20.
bool valid_date(long long d) {
    long long month = d / 100 % 100, day = d % 100;
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

int parse_demo_arguments(int argc, const char* const* argv, demo_options& options,
                         std::string& dir, std::string& error) {
    // Emptiness is the sign further down that no directory has been given yet, so a value left by
    // the caller must go first.
    dir.clear();
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Reads the number after the option. Success moves `i` onto it, so the loop does not take
        // it for a directory; failure leaves `i` alone and fills `error`.
        auto value = [&](long long low, long long high, long long& out) {
            if (i + 1 >= argc || !number(argv[i + 1], low, high, out)) {
                error = std::string(arg) + " needs a number from " + std::to_string(low) + " to " +
                        std::to_string(high);
                return false;
            }
            ++i;
            return true;
        };
        long long n = 0;
        if (arg == "--students") {
            if (!value(1, formats::max_class_students, n)) return 2;
            options.students = static_cast<int>(n);
        } else if (arg == "--runs") {
            if (!value(0, 100000, n)) return 2;
            options.runs = static_cast<int>(n);
        } else if (arg == "--programs") {
            if (!value(1, 8, n)) return 2;
            options.programs = static_cast<int>(n);
        } else if (arg == "--seed") {
            // The upper limit is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
            if (!value(0, 4294967295LL, n)) return 2;
            options.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--end-date" || arg == "--today") {
            if (!value(19800101, 29991231, n)) return 2;
            // The range alone lets 19881340 through; its month 13 is caught here.
            if (!valid_date(n)) {
                error = std::string(arg) + " needs a date YYYYMMDD";
                return 2;
            }
            (arg == "--today" ? options.today : options.end_date) = static_cast<int>(n);
        } else if (arg == "--wide-lessons") {
            options.wide_lessons = true;
        } else if (arg == "--grouped") {
            options.interleave = false;
        } else if (arg == "--no-menus") {
            options.menus = false;
        } else if (arg == "--dense") {
            options.dense = true;
        } else if (arg == "--no-item-scores") {
            options.item_scores = false;
        } else if (arg == "--shapes") {
            // Replaces the whole set, so a --shape after it adds to it.
            options.shapes = all_shapes();
        } else if (arg == "--shape") {
            if (i + 1 >= argc) {
                error = "--shape needs a list of shape names";
                return 2;
            }
            std::string_view list = argv[++i];
            // An empty list sets nothing and a trailing comma is accepted, but an empty name
            // before a comma, as in ",long-texts", is an unknown shape.
            while (!list.empty()) {
                std::size_t comma = list.find(',');
                std::string_view name = list.substr(0, comma);
                if (!set_shape(options.shapes, name)) {
                    error = "unknown shape " + std::string(name);
                    return 2;
                }
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            }
        } else if (!arg.empty() && arg[0] == '-') {
            error = "unknown option " + std::string(arg);
            return 2;
        } else if (dir.empty()) {
            dir = arg;
        } else {
            error = "only one directory may be given";
            return 2;
        }
    }
    if (dir.empty()) {
        error = "no directory given";
        return 2;
    }
    return 0;
}

}  // namespace demo
