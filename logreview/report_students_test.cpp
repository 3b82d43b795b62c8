/*
 * Checks the teacher's entry character by character, since its columns must line up with roster
 * entries, and the order of the sort.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "logreview/report_students.h"

namespace {

using namespace logreview;

TEST(TeacherEntry, NameCutToTwentyFourAndIdFromTheStem) {
    struct {
        const char* name;
        const char* id;
        const char* entry;
    } cases[] = {
        {"Mary Smith", "SMITH___.__", "Mary Smith               (SMITH     )"},
        {"Bartholomew Fitzgerald-Jones", "ABCDEFGH.IJ", "Bartholomew Fitzgerald-J (ABCDEFGHIJ)"},
        {"", "SMITH_JO.__", "                         (SMITH_JO  )"},
    };
    for (const auto& c : cases) {
        // A fresh startup_info for each case, because teacher_entry shortens the name inside it.
        startup_info info{};
        std::strcpy(info.teacher_name, c.name);
        info.teacher_id = c.id;
        EXPECT_EQ(teacher_entry(info), c.entry);
        EXPECT_LE(std::strlen(info.teacher_name), 24u);  // the cut stays for the run
    }
}

TEST(SortEntries, LettersWithoutRegardToCasePrefixFirst) {
    // "doe, ann(B)" stands before "Doe, Ann(A)" so that only the bracketed letter can decide their
    // order; the case of the names must not.
    student_entries entries = {"doe, ann(B)", "Doe, Ann(A)", "Adams", "adam", "[x]", "Zed"};
    sort_entries(&entries);
    // Folded to lower case, "[" comes before the letters.
    const student_entries expected = {"[x]", "adam", "Adams", "Doe, Ann(A)", "doe, ann(B)", "Zed"};
    EXPECT_EQ(entries, expected);
}

}  // namespace
