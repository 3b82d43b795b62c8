// The server-wide class index as the program changes it: loaded, checked
// and saved under one hold of its write semaphore, so that two teachers
// renaming at the same time never work from a stale copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classdesc/editor_paths.h"
#include "formats/class_index.h"

namespace classdesc {

using index_records = std::vector<formats::index_record>;

// Time-outs in clock ticks of the index's two semaphores.
constexpr int index_read_timeout = 0;
constexpr int index_write_timeout = 255;

// The write semaphore (named by the path of "classids.bak"), taken for the
// whole of one load, check and save; waits up to 255 ticks for another
// holder. Not obtained: the DOS error box for code 1000, which ends the
// program with exit code 8.
class index_hold {
public:
    explicit index_hold(const editor_paths& paths);
    ~index_hold();
    index_hold(const index_hold&) = delete;
    index_hold& operator=(const index_hold&) = delete;

private:
    std::uint32_t handle_ = 0;
};

// Every record of "CLASSIDS.TOV", read under the index's read semaphore.
index_records load_index(const editor_paths& paths);

// False when any record's description equals the new one, letter case
// ignored.
bool description_is_unique(const index_records& records, const std::string& new_description);

// Whether the one record that already carries the new description is this
// class's own rename cut short before the class's files were all rewritten:
// it is the teacher's, the teacher has no record with the class's current
// description, and none of the teacher's other classes carries the new one.
bool resumes_cut_short_rename(const index_records& records, const std::string& teacher_id,
                              const std::string& current_description,
                              const std::string& new_description,
                              const std::vector<std::string>& other_class_descriptions);

// Whether the index holds a record of the teacher with the description, as
// the rename below finds them: the description equal, letter case ignored,
// and the owner text beginning with the teacher's owner key.
bool holds_own_record(const index_records& records, const std::string& teacher_id,
                      const std::string& description);

// Gives the teacher's records with the old description the new one and
// sorts the records by description, letter case ignored.
void rename_in_index(index_records& records, const std::string& teacher_id,
                     const std::string& old_description, const std::string& new_description);

// Writes the records through "classids.bak", which then replaces
// "CLASSIDS.TOV". False (after its box) when the index stayed as it was.
bool save_index(const editor_paths& paths, const index_records& records);

}  // namespace classdesc
