// What every report flow of the report program receives, gathered once at
// start-up: date, teacher, class and where the data files are.
#pragma once

#include <cstdint>
#include <string>

#include "formats/class_item.h"
#include "platform/bindery.h"
#include "platform/dos_files.h"

namespace logreview {

struct startup_info {
    char today_date[9];        // YYYYMMDD
    std::string teacher_id;    // D
    char teacher_name[platform::property_value_size + 1];    // the bindery's IDENTIFICATION, "_" as blanks
    std::string class_id;      // C
    char class_title[formats::class_title_size + 1];
    char data_directory[platform::dos_path_size];
    char grid_marks[3];
};

// The command line: optional data directory (its first 64 characters), then
// optional replacements for the three grid marks.
void parse_command_line(int argc, const char* const* argv, startup_info* info);

// "January 5, 1988"; a month outside 1 to 12 gives "????? ".
std::string run_date_text(int year, int month, int day);

// run_date_text of the run's date (today_date).
std::string today_text(const startup_info& info);

// The teacher's full name through the bindery, every "_" as a blank; empty
// when the look-up fails.
void read_teacher_name(const std::string& login, char* name);

// Today's date as YYYYMMDD.
void form_today_date(char* text);

}  // namespace logreview
