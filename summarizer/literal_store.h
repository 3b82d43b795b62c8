// The summaries as the reference algorithm keeps them (its summary_state):
// one summary in memory at a time in ordered lists, written back (and the
// next one read) whenever a block names another program. Written back means
// turned into the bytes of its file, kept here until the run commits. Slow with many
// students and interleaved programs; the tests and the benchmark compare the
// fast store against it byte for byte. It stays a separate implementation on
// purpose: sharing code with the fast store would let one fault pass both.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>

#include "summarizer/fold_values.h"
#include "summarizer/summary_store.h"

namespace summarizer {

struct literal_activity {
    formats::activity_key key;
    std::vector<formats::result_entry> result_list;
};

struct literal_lesson {
    formats::lesson_key key;
    std::vector<literal_activity*> activity_list;
};

class literal_store : public summary_store {
public:
    explicit literal_store(std::string summary_directory);
    int summary_select(const std::string& program) override;
    void fold_block(formats::log_cursor* cursor, const formats::roster_id& student,
                    std::int16_t default_minutes) override;
    int summary_count() const override;
    std::string summary_program(int number) const override;
    bool summary_bytes(int number, std::vector<std::uint8_t>* bytes) override;

private:
    void summary_save();
    void summary_free();
    void fold_activity(const activity_input& input, const formats::roster_id& student,
                       std::int16_t default_minutes);

    std::string directory_;
    std::string loaded_program_;
    std::string summary_path_;
    int loaded_number_ = -1;
    std::map<std::string, int> numbers_;
    // What each summary's file would hold after its last write-back; empty
    // until it has been written back once, absent when it could not be read.
    std::vector<std::optional<std::vector<std::uint8_t>>> written_;
    std::vector<std::string> programs_;
    std::vector<std::string> title_list_;
    std::vector<formats::roster_id> roster_list_;
    std::vector<literal_lesson*> lesson_list_;
    std::deque<literal_lesson> lesson_pool_;
    std::deque<literal_activity> activity_pool_;
};

}  // namespace summarizer
