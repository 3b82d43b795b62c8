// Where the run keeps the summaries it folds into until the run commits. The
// program keeps every summary it touches in memory (fast_store);
// literal_store writes a summary back and reads it again at every change of
// program, one summary at a time (in memory, through the bytes of its file),
// and serves as the reference the fast store must match byte for byte.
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
    // The summaries selected so far, numbered from 0, and their programs.
    virtual int summary_count() const = 0;
    virtual std::string summary_program(int number) const = 0;
    // The bytes summary `number` is to be written with at the commit; false
    // when it has none (its file could not be read, or it is too large,
    // after the box saying so). Nothing is written to a file until then.
    virtual bool summary_bytes(int number, std::vector<std::uint8_t>* bytes) = 0;
    // A store may fold the blocks given to fold_block since the last call
    // after this returns, from the log's bytes: those must stay as they are
    // until the next call of start_folds or finish_folds returns.
    virtual void start_folds() {}
    // Every block given so far is folded when this returns.
    virtual void finish_folds() {}
};

}  // namespace summarizer
