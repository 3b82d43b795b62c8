// The demo class generator: a realistic server tree with one teacher's class,
// its item and roster files and an activity log per student, made from a
// seed so that the same options always give the same bytes.
//
// Tree under the target directory:
//   server/                          drive T: (and SYS:)
//   server/CLASSES/<teacher>/<class>/<class>.ITM, <class>.USE, one "@" log
//                                    per student, S.MNU, T.MNU, CLASINFO.TOV
//   server/ADMIN/CLASSIDS.TOV        the class index
//   server/STUDENTS/MENUS/<id>#      each student's menu file
//   server/TEACHERS/MENUS/<teacher>#  the teacher's menu file
//   home/                            drive H:, with the teacher's menu batch
//                                    file SMITHG.BAT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// Unusual data that the log format allows, each mixed into the logs on
// request. Off by default; the plain demo looks like an ordinary class.
struct demo_shapes {
    // Unit, lesson and activity ids and names each given or not, in every
    // combination across the activities of the class.
    bool missing_parts = false;
    // Activities with qualifier 0xFF: a code but no identifier of their own.
    bool own_identifier_missing = false;
    // Program titles of 37 characters and more, up to 80.
    bool long_titles = false;
    // Blocks without a title tuple, or with the title after other tuples.
    bool untitled_blocks = false;
    // Runs that start before midnight and end the next day.
    bool past_midnight = false;
    // Tuples of ids the readers do not know, in preambles and attribute runs.
    bool unknown_tuples = false;
    // Names of 68 characters and more, comments of 40 to 131 characters and
    // more, comments with and without a final period.
    bool long_texts = false;
    // Blocks holding only a header, or a header and a title.
    bool bare_blocks = false;
    // Counts, minutes, score and mastery level not given; item scores with
    // extra bytes; many comments and item scores per activity.
    bool sparse_fields = false;
    // Blocks of many activities, close to the 32767-byte limit.
    bool big_blocks = false;
};

demo_shapes all_shapes();

struct demo_options {
    int students = 25;    // 0 to 499
    int runs = 12;        // runs per student, 0 or more
    int programs = 6;     // 1 to 8 courseware programs
    std::uint32_t seed = 1;
    // Runs in time order with programs mixed (true), or grouped by program.
    bool interleave = true;
    // The last school day of the runs, YYYYMMDD; the runs lie in the weeks
    // before it.
    int end_date = 19880520;
    bool menus = true;  // write the menu files, class index and permission file
    // A busier class: runs of 2 to 6 activities, each program with 6 units
    // of 8 lessons of 12 activities (instead of 1 to 4, and 3 x 4 x 3).
    bool dense = false;
    // false: no program writes a score tuple per item, so each activity
    // carries only its names and now and then a comment.
    bool item_scores = true;
    // The day the demo is shown, YYYYMMDD, 0 for none: the runs then lie in
    // the school days before the day before it, and a third of the students
    // have a run on it, another third one on the day before, whatever
    // weekdays those are, so that every report period finds students.
    int today = 0;
    // The first program's lessons hold 40, 20, 27 and 34 activities (one
    // unit after the other), the class's students starting its first lesson
    // each at an activity of their own: grids wider than the screen.
    bool wide_lessons = false;
    demo_shapes shapes;
};

inline constexpr const char* demo_teacher_id = "SMITH___.__";
inline constexpr const char* demo_teacher_login = "SMITH";
inline constexpr const char* demo_class_id = "TOVSCI";
inline constexpr const char* demo_class_title = "Grade 5 Science - Room 12";
// V of the teacher's session: V + "g.bat" is the teacher's menu batch file,
// home/SMITHG.BAT in the tree.
inline constexpr const char* demo_menu_variable = "H:\\SMITH";

struct demo_student {
    std::string name;     // "Doe, Ann"
    std::string user_id;  // "DOEA", at most 10 characters
};

struct demo_program {
    std::string name;   // short name, at most 8 characters
    std::string title;  // title text
};

// The students of the class, in roster order.
std::vector<demo_student> demo_roster(const demo_options& options);
// The courseware programs the class uses (options.programs of them).
std::vector<demo_program> demo_programs(const demo_options& options);

// File contents.
std::vector<std::uint8_t> class_item_bytes(const std::string& description);
std::vector<std::uint8_t> roster_bytes(const std::vector<demo_student>& students);
// The activity log of the student at `index` of demo_roster(options).
std::vector<std::uint8_t> student_log_bytes(const demo_options& options, int index);

// Writes the whole tree under `dir` (created when missing). Returns 0, or 1
// with a message in `error` when a file could not be written.
int generate_class(const demo_options& options, const std::string& dir, std::string* error = nullptr);

// Command line: DIR [--students N] [--runs R] [--programs P] [--seed S]
// [--grouped] [--end-date YYYYMMDD] [--today YYYYMMDD] [--wide-lessons] [--no-menus]
// [--dense] [--no-item-scores] [--shapes] [--shape LIST].
// Returns 0 and fills `options` and `dir`, or 2 with a message in `error`.
int parse_demo_arguments(int argc, const char* const* argv, demo_options& options,
                         std::string& dir, std::string& error);

}  // namespace demo
