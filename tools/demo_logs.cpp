// One student's activity log: runs spread over the school days before the
// end date, each a run block of the student's progress through a program.
#include <algorithm>
#include <array>
#include <string>

#include "formats/log_builder.h"
#include "formats/log_format.h"
#include "platform/little_endian.h"
#include "tools/demo_calendar.h"
#include "tools/demo_catalogue.h"
#include "tools/demo_class.h"
#include "tools/demo_random.h"

namespace demo {
namespace {

using formats::not_given_byte;
using formats::not_given_word;

struct progress {
    int unit = 0;
    int lesson = 0;
    int activity = 0;
};

// Units per program, lessons per unit and activities per lesson.
struct course_size {
    int units, lessons, activities;
};
constexpr course_size plain_course{3, 4, 3};
constexpr course_size dense_course{6, 8, 12};

// With wide lessons: the program whose lessons are wide, and the number of
// activities of its lessons in turn.
constexpr int wide_program = 0;
constexpr std::array<int, 4> wide_lesson_activities = {40, 20, 27, 34};

// Tuple ids that no reader knows, with the data a courseware might put there.
constexpr std::array<std::uint16_t, 6> unknown_ids = {2, 23, 33, 99, 0x7FFF, 0xFFFF};

struct log_writer {
    const demo_options& options;
    demo_random rng;
    int ability;
    int activity_counter;
    std::array<progress, program_count> where{};
    std::vector<std::uint8_t> out;           // the log so far
    formats::log_block_builder scratch;     // the tuples of one activity

    // The date and time fields of a run header: `day` as days since the
    // calendar's epoch, `minute_of_day` from its midnight (past 1440 on the
    // next day).
    struct stamp {
        std::uint16_t year;
        std::uint8_t day, month, minute, hour;
    };
    stamp stamp_of(long day, int minute_of_day) const {
        civil_date d = civil_from_days(day + minute_of_day / 1440);
        int m = minute_of_day % 1440;
        return {static_cast<std::uint16_t>(d.year), static_cast<std::uint8_t>(d.day),
                static_cast<std::uint8_t>(d.month), static_cast<std::uint8_t>(m % 60),
                static_cast<std::uint8_t>(m / 60)};
    }

    std::string with_score(const char* pattern, int score) {
        std::string text = pattern;
        auto at = text.find('%');
        if (at != std::string::npos) {
            text.replace(at, 1, std::to_string(score) + "%");
        }
        return text;
    }

    std::string long_text(std::string base, std::size_t length) {
        static const std::string filler =
            " - and then the program went on with a longer explanation of what was "
            "practised, which items were missed and what to try next time at home";
        while (base.size() < length) {
            base += filler;
        }
        base.resize(length);
        return base;
    }

    std::string comment_for(bool good, int score) {
        const char* pattern = good ? good_comments[static_cast<std::size_t>(rng.below(good_comments.size()))]
                                   : weak_comments[static_cast<std::size_t>(rng.below(weak_comments.size()))];
        std::string text = with_score(pattern, score);
        if (options.shapes.long_texts && rng.one_in(3)) {
            static constexpr std::array<std::size_t, 6> lengths = {39, 40, 60, 79, 131, 200};
            text = long_text(text, lengths[static_cast<std::size_t>(rng.below(lengths.size()))]);
            if (rng.one_in(2)) {
                text.back() = '.';
            }
        }
        return text;
    }

    std::string name_text(std::string name) {
        if (options.shapes.long_texts && rng.one_in(4)) {
            static constexpr std::array<std::size_t, 3> lengths = {67, 68, 100};
            return long_text(name, lengths[static_cast<std::size_t>(rng.below(lengths.size()))]);
        }
        return name;
    }

    void unknown_tuple(formats::log_block_builder& b) {
        std::uint16_t id = unknown_ids[static_cast<std::size_t>(rng.below(unknown_ids.size()))];
        std::string data(static_cast<std::size_t>(rng.between(1, 12)), '\0');
        for (char& c : data) {
            c = static_cast<char>(rng.below(256));
        }
        b.text(id, data);
    }

    // The catalogue's name for a unit, lesson or activity; in a dense class
    // the names repeat with a number after them ("Fractions 2").
    template <std::size_t N>
    std::string part_name(const std::array<const char*, N>& names, int index) {
        std::string name = names[static_cast<std::size_t>(index) % N];
        if (static_cast<std::size_t>(index) >= N) name += " " + std::to_string(static_cast<std::size_t>(index) / N + 1);
        return name_text(name);
    }

    std::uint16_t id_word(int number, bool letter) const {
        return letter ? formats::lettered(static_cast<char>('A' + number)) : static_cast<std::uint16_t>(number + 1);
    }

    // Builds one activity with its attribute run into `scratch`; gives the
    // minutes it took (0 when not given).
    int build_activity(int program) {
        const program_plan& plan = program_plans[static_cast<std::size_t>(program)];
        const demo_shapes& shapes = options.shapes;
        progress& p = where[static_cast<std::size_t>(program)];
        scratch.tuples.clear();

        // Which of the ids and names this activity gives: everything, or in
        // the shapes every combination in turn.
        int given = 0x3F;
        if (shapes.missing_parts) {
            given = activity_counter % 64;
        }
        ++activity_counter;

        formats::activity_record a = formats::blank_activity(not_given_word, not_given_word,
                                                             not_given_byte, not_given_byte);
        a.unit_id = (given & 8) ? id_word(p.unit, plan.lettered_units) : not_given_word;
        a.lesson_id = (given & 16) ? id_word(p.lesson, plan.lettered_lessons) : not_given_word;
        if (given & 32) {
            if (plan.lettered_activities) {
                a.activity_code = static_cast<std::uint8_t>('A' + p.activity);
                a.activity_qualifier = 1;
            } else {
                a.activity_code = static_cast<std::uint8_t>(p.activity + 1);
                a.activity_qualifier = 0;
            }
            if (shapes.own_identifier_missing && rng.one_in(6)) {
                a.activity_qualifier = 0xFF;
            }
        } else if (rng.one_in(2)) {
            a.activity_code = 0xFF;
            a.activity_qualifier = 0xFF;
        } else {
            a.activity_code = static_cast<std::uint8_t>(rng.between(0x80, 0xFE));
            a.activity_qualifier = 0;
        }

        const int items = rng.between(8, 20);
        int percent = std::clamp(ability + rng.between(-30, 15), 0, 100);
        const int correct = (items * percent + 50) / 100;
        const int score = correct * 100 / items;
        a.items_presented = static_cast<std::uint16_t>(items);
        a.correct_count = static_cast<std::uint16_t>(correct);
        a.wrong_count = static_cast<std::uint16_t>(items - correct);
        a.h_count = static_cast<std::uint16_t>(rng.between(0, 4));
        int minutes = rng.between(3, 14);
        a.minutes = static_cast<std::uint16_t>(minutes);
        a.score = static_cast<std::uint8_t>(score);
        a.mastery_level = plan.mastery_level;
        bool good = plan.mastery_level == 0xFF ? score >= 80 : score >= plan.mastery_level;
        a.mastered = plan.mastery_level != 0xFF && good ? 1 : 0;
        if (shapes.sparse_fields) {
            if (rng.one_in(4)) a.items_presented = not_given_word;
            if (rng.one_in(4)) a.correct_count = not_given_word;
            if (rng.one_in(4)) a.wrong_count = not_given_word;
            if (rng.one_in(4)) a.h_count = not_given_word;
            if (rng.one_in(4)) {
                a.minutes = not_given_word;
                minutes = 0;
            }
            if (rng.one_in(4)) a.score = not_given_byte;
            if (rng.one_in(4)) a.mastery_level = not_given_byte;
            if (a.mastered && rng.one_in(3)) a.mastered = rng.one_in(2) ? 2 : 0xFF;
        }
        scratch.activity(a);

        // The attribute run: names, item scores and comments.
        const bool shuffled = shapes.missing_parts && rng.one_in(2);
        std::vector<std::pair<std::uint16_t, std::string>> attributes;
        if (given & 1) attributes.push_back({formats::TUPLE_UNIT_NAME, part_name(plan.units, p.unit)});
        if (given & 2) attributes.push_back({formats::TUPLE_LESSON_NAME, part_name(plan.lessons, p.lesson)});
        if (given & 4) attributes.push_back({formats::TUPLE_ACTIVITY_NAME, part_name(plan.activities, p.activity)});
        if ((plan.item_scores && options.item_scores) || (shapes.sparse_fields && rng.one_in(3))) {
            int scored = shapes.sparse_fields && rng.one_in(5) ? rng.between(30, 60) : items;
            for (int i = 0; i < scored; ++i) {
                bool right = i < correct;
                std::string data(1, static_cast<char>(right ? 10 : rng.between(0, 5)));
                if (shapes.sparse_fields && rng.one_in(8)) {
                    data = std::string("\xFF\x07\x00", 3);
                }
                attributes.push_back({formats::TUPLE_ITEM_SCORE, data});
            }
        }
        int comments = rng.one_in(2) ? 0 : (rng.one_in(4) ? 2 : 1);
        if (shapes.sparse_fields && rng.one_in(6)) {
            comments = rng.between(3, 6);
        }
        for (int i = 0; i < comments; ++i) {
            attributes.push_back({formats::TUPLE_COMMENT, comment_for(good, score)});
        }
        if (shapes.unknown_tuples && rng.one_in(4)) {
            attributes.push_back({unknown_ids[static_cast<std::size_t>(rng.below(unknown_ids.size()))],
                                  std::string(static_cast<std::size_t>(rng.between(1, 6)), '\x2A')});
        }
        if (shuffled) {
            for (std::size_t i = attributes.size(); i > 1; --i) {
                std::swap(attributes[i - 1], attributes[static_cast<std::size_t>(rng.below(static_cast<int>(i)))]);
            }
        }
        for (const auto& [id, text] : attributes) {
            scratch.text(id, text);
        }

        // On to the next activity when this one went well (or now and then
        // anyway); the last lesson of the last unit starts over.
        const course_size& size = options.dense ? dense_course : plain_course;
        if (good || rng.one_in(3)) {
            if (++p.activity == activities_in_lesson(program, p.lesson, size)) {
                p.activity = 0;
                if (++p.lesson == size.lessons) {
                    p.lesson = 0;
                    p.unit = (p.unit + 1) % size.units;
                }
            }
        }
        return minutes;
    }

    int activities_in_lesson(int program, int lesson, const course_size& size) const {
        if (options.wide_lessons && program == wide_program) {
            return wide_lesson_activities[static_cast<std::size_t>(lesson) % wide_lesson_activities.size()];
        }
        return size.activities;
    }

    void write_run(int program, long day, int start_minute, bool last_of_day) {
        const program_plan& plan = program_plans[static_cast<std::size_t>(program)];
        const demo_shapes& shapes = options.shapes;
        const bool long_title = shapes.long_titles && program % 2 == 0;

        // Bare blocks: a header alone, or a header and the title.
        int bare = shapes.bare_blocks && rng.one_in(8) ? rng.between(1, 2) : 0;
        int activities = options.dense ? rng.between(2, 6) : rng.between(1, 4);
        if (shapes.big_blocks && rng.one_in(40)) {
            activities = 400;  // as many as fit
        }

        // Activities first, so that the run's end time follows from them.
        std::vector<std::uint8_t> body;
        int minutes = 0;
        std::size_t room = formats::max_block_length - formats::run_header_size - 4 - 100 - 16;
        for (int i = 0; bare == 0 && i < activities; ++i) {
            minutes += build_activity(program);
            if (body.size() + scratch.tuples.size() > room) {
                break;
            }
            body.insert(body.end(), scratch.tuples.begin(), scratch.tuples.end());
        }
        minutes = std::min(minutes + rng.between(1, 4), 300);

        int end_minute = start_minute + minutes;
        if (shapes.past_midnight && last_of_day && rng.one_in(3)) {
            start_minute = 23 * 60 + rng.between(15, 58);
            end_minute = std::max(start_minute + minutes, 24 * 60 + rng.between(0, 40));
        } else if (end_minute > 23 * 60 + 59) {
            end_minute = 23 * 60 + 59;
            start_minute = std::max(0, end_minute - minutes);
        }

        formats::log_block_builder block;
        formats::run_header& h = block.header;
        const stamp start = stamp_of(day, start_minute);
        const stamp end = stamp_of(day, end_minute);
        h.start_year = start.year;
        h.start_day = start.day;
        h.start_month = start.month;
        h.start_minute = start.minute;
        h.start_hour = start.hour;
        h.end_year = end.year;
        h.end_day = end.day;
        h.end_month = end.month;
        h.end_minute = end.minute;
        h.end_hour = end.hour;
        block.program(plan.name);
        h.header_reserved_a = 0x0102;
        platform::put_le16(h.header_reserved_b, static_cast<std::uint16_t>(rng.between(1, 30)));

        if (bare != 1) {
            bool titled = !(shapes.untitled_blocks && rng.one_in(6));
            if (shapes.unknown_tuples && rng.one_in(3)) {
                unknown_tuple(block);
            }
            if (titled) {
                block.text(formats::TUPLE_PROGRAM_TITLE, long_title ? plan.long_title : plan.title);
            }
        }
        block.tuples.insert(block.tuples.end(), body.begin(), body.end());
        block.append_to(&out);
    }
};

}  // namespace

std::vector<std::uint8_t> student_log_bytes(const demo_options& options, int index) {
    log_writer w{options, stream_of(options.seed, 1000u + static_cast<std::uint32_t>(index)), 0, 0, {}, {}, {}};
    w.ability = w.rng.between(55, 98);
    w.activity_counter = index * 7;
    // In a dense class each student starts every program at a unit and
    // lesson of their own: were they all to start at the first, every lesson
    // they share would hold the results of the whole class, and a lesson of
    // 12 activities with 449 students or more is too large for its record.
    if (options.dense) {
        for (progress& p : w.where) {
            p.unit = w.rng.below(dense_course.units);
            p.lesson = w.rng.below(dense_course.lessons);
        }
    }
    if (options.wide_lessons) {
        // Spread over the wide first lesson, so that the class reaches most
        // of its activities.
        w.where[wide_program] = {0, 0, index * 7 % wide_lesson_activities[0]};
    }
    const int runs = std::max(0, options.runs);
    const int programs = std::clamp(options.programs, 1, program_count);

    // Each run's program; grouped logs hold the runs of one program after
    // the other, still in time order.
    std::vector<int> run_program(static_cast<std::size_t>(runs));
    for (int& p : run_program) {
        p = w.rng.below(programs);
    }
    if (!options.interleave) {
        std::stable_sort(run_program.begin(), run_program.end());
    }

    // The school days (Monday to Friday) up to the end date; on the demo's
    // day, up to two days before it, and then the day or the day before.
    const int wanted_days = std::max(15, (runs + 3) / 4);
    std::vector<long> days;
    const int last = options.today != 0 ? options.today : options.end_date;
    long end = days_from_civil({last / 10000, last / 100 % 100, last % 100});
    std::vector<long> recent;
    if (options.today != 0) {
        if (index % 3 == 0) recent.push_back(end);
        if (index % 3 == 1) recent.push_back(end - 1);
        end -= 2;
    }
    for (long d = end; static_cast<int>(days.size()) < wanted_days; --d) {
        int wd = weekday(d);
        if (wd != 0 && wd != 6) {
            days.push_back(d);
        }
    }
    std::reverse(days.begin(), days.end());
    days.insert(days.end(), recent.begin(), recent.end());
    // The runs spread evenly over the days; on the demo's day the last run
    // falls on the last day.
    const long school_days = static_cast<long>(days.size());
    auto day_of_run = [&](long j) {
        if (options.today != 0 && runs > 1) {
            return static_cast<std::size_t>(j * (school_days - 1) / (runs - 1));
        }
        return static_cast<std::size_t>(j * school_days / runs);
    };

    int cursor = 0;
    long current_day = -1;
    for (int j = 0; j < runs; ++j) {
        long day = days[day_of_run(j)];
        long next_day = j + 1 < runs ? days[day_of_run(j + 1)] : -1;
        if (day != current_day) {
            current_day = day;
            cursor = 8 * 60 + 30 + w.rng.below(90);
        }
        std::size_t before = w.out.size();
        w.write_run(run_program[static_cast<std::size_t>(j)], day, cursor, next_day != day);
        // The next run of the day starts a while after this one ended.
        const formats::run_header h = formats::decode_run_header(w.out.data() + before);
        int end_minute = h.end_hour * 60 + h.end_minute;
        cursor = std::max(cursor, end_minute) + w.rng.between(10, 80);
    }
    return std::move(w.out);
}

}  // namespace demo
