// Where the run keeps the summaries it folds into. The program keeps every
// summary it touches in memory and writes each once at the end (fast_store);
// literal_store reloads and rewrites the summary file at every change of
// program, one summary at a time, and serves as the reference the fast store
// must match byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/log_cursor.h"
#include "formats/summary_file.h"

namespace summarizer {

class summary_store {
public:
    virtual ~summary_store() = default;
    // Makes the program's summary the loaded one. Returns its number (0, 1,
    // ... in order of first use), or -1 when its file cannot be opened.
    virtual int summary_select(const std::string& program) = 0;
    // Folds the run block whose header the cursor has just read.
    virtual void fold_block(formats::log_cursor* cursor, const formats::roster_id& student,
                            std::int16_t default_minutes) = 0;
    // Writes back what is still to be written. Element n: whether everything
    // folded into summary n reached its file.
    virtual std::vector<bool> finish() = 0;
};

}  // namespace summarizer
