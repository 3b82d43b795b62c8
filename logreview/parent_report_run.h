// The parent activity report in scripted mode on the small class tree of
// ClassTreeRun: a roster, the students' logs and the keys to the report.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "formats/log_builder.h"
#include "formats/roster.h"
#include "formats/user_id.h"
#include "logreview/class_tree_test.h"

namespace logreview_test {

// Menu item 1, then the period: "today" (F10) or "all activity".
inline const std::string today_period = "Enter F10 ";
inline const std::string all_activity = "Enter Down Down Down Down F10 ";
// Back out of the selection screen, the period screen and the menu.
inline const std::string leave = " Esc Esc Esc";

struct student {
    const char* name;
    const char* id;
};

class ParentReport : public logreview_test::ClassTreeRun {
protected:
    void roster(std::initializer_list<student> students) {
        std::vector<std::uint8_t> bytes;
        for (const student& s : students) {
            formats::encode_roster_record({s.name, s.id, std::string("\\STUDENTS\\MENUS\\") + s.id}, &bytes);
        }
        write("CLASSES/SMITH/SCI/SCI.USE", std::string(bytes.begin(), bytes.end()));
    }
    std::string log_name(const char* id) const { return formats::user_file_name(id, '@'); }
    void log(const char* id, const std::vector<std::uint8_t>& bytes) {
        write(log_name(id), std::string(bytes.begin(), bytes.end()));
    }
    // A log of `count` runs of 1988, each a title, an activity and a comment.
    static std::vector<std::uint8_t> runs(int count, const std::string& title = "Math Blaster") {
        return formats::numbered_runs_log(count, title);
    }
    tovtest::run_result run_with(const std::string& keys, std::map<std::string, std::string> extra = {}) {
        extra["C"] = "SCI";
        extra["D"] = "SMITH";
        extra["ID"] = "root";
        return run(std::move(extra), keys);
    }
    // The first frame at or after `from` that shows the text; -1 when none.
    static int frame_showing(const tovtest::run_result& r, const std::string& text, std::size_t from = 0) {
        for (std::size_t i = from; i < r.frames.size(); ++i)
            if (shows(r.frames[i], text)) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace logreview_test
