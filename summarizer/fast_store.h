// The summaries as the program keeps them: every summary the run touches
// stays in memory and is written once, at the end. The reference algorithm
// writes a summary back and reads it again at every change of program inside
// a log, and that round trip changes it: the title is cut to 38 characters
// (an empty title list becomes one empty title), an unlettered activity gets
// code 0xFF again and its list is re-sorted, and result lists come back
// sorted by roster index. Each summary here receives exactly those changes,
// at the moment of the round trip or lazily when the changed part is next
// used, so that the files written are the reference's byte for byte.
//
// A student's results are kept in the student's own row, so that folding a
// block touches little memory beyond the student's. The result lists of the
// activities are not kept while folding. After a read-back a list is sorted
// by roster index (the results of one student repeated in a damaged file in
// their earlier order), so it follows from the rows and the roster of that
// moment; the results added since then are placed as the reference placed
// them, from a record of the round trip's new students and results. A list
// is built so when its summary is written. A summary whose roster repeats an
// id (or where a damaged index comes round to name the first student) keeps
// its lists from then on and folds as the reference does, searching them in
// order.
//
// Lookups of lessons and activities are remembered while their lists do not
// change, so that folding an activity costs the same whatever the number of
// students; the activities of a block mostly share a lesson, which is taken
// again without building its key.
#pragma once

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "summarizer/fold_values.h"
#include "summarizer/fold_workers.h"
#include "summarizer/summary_store.h"

namespace summarizer {

// Hash of a key's bytes, eight at a time in four independent lanes (so that
// the multiplications overlap), the lanes mixed at the end.
struct key_hash {
    template <std::size_t N>
    std::size_t operator()(const std::array<std::uint8_t, N>& key) const {
        constexpr std::uint64_t m = 0x9E3779B97F4A7C15ull;
        std::uint64_t lane[4] = {m, m ^ 1, m ^ 2, m ^ 3};
        std::size_t i = 0;
        for (; i + 32 <= N; i += 32)
            for (std::size_t k = 0; k < 4; ++k) {
                std::uint64_t word;
                std::memcpy(&word, key.data() + i + 8 * k, 8);
                lane[k] = (lane[k] ^ word) * m;
            }
        for (std::size_t k = 0; i + 8 <= N; i += 8, ++k) {
            std::uint64_t word;
            std::memcpy(&word, key.data() + i, 8);
            lane[k & 3] = (lane[k & 3] ^ word) * m;
        }
        std::uint64_t h = N;
        for (; i < N; ++i) h = (h << 8) | key[i];
        for (std::uint64_t l : lane) h = (h ^ l ^ (l >> 31)) * m;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// A result in an activity's list, for a summary that keeps its lists.
struct fast_entry {
    std::uint32_t slot;
    formats::result_entry fields;  // roster_index is taken from the slot when written
};

// A result in a student's row.
struct row_entry {
    std::uint32_t activity;  // its number
    formats::result_entry fields;
};

// A student's results, with each activity's first entry found by a small
// table of its own: open addressing by activity number, its size a power of
// two above 4/3 of the activities, so that a row costs memory by what the
// student did rather than by the summary's activities.
struct fast_row {
    std::vector<row_entry> entries;
    std::vector<std::uint32_t> first;  // an activity's first entry + 1 (0: free)
    std::uint32_t activities = 0;      // entries of `first` in use
    // A row only grows: the results added in round trip `period` (0: read
    // from the file) are the entries from `period_start` on.
    std::uint32_t period = 0, period_start = 0;
};

// What a round trip added, in order: a student (at `place` on the roster)
// or a result (entry `place` of the student's row).
struct period_event {
    std::uint32_t slot;
    std::uint32_t place;
    bool student;
};

struct fast_lesson;

struct fast_activity {
    formats::activity_key key;
    fast_lesson* lesson = nullptr;        // the lesson whose list holds it
    std::uint32_t number = 0;             // its place among the summary's activities
    std::vector<fast_entry> result_list;  // in list order, when the summary keeps its lists
};

struct fast_lesson {
    formats::lesson_key key;
    std::vector<fast_activity*> activity_list;
    std::uint32_t period = 0;   // round trip the activity list was last brought up to
    std::uint32_t version = 0;  // changes whenever the activity list changes
    std::uint32_t number = 0;   // its place among the summary's lessons, from 1
    bool unlettered_codes = false;  // an entry with qualifier 0xFF may hold a code
    std::unordered_map<formats::activity_key, std::pair<fast_activity*, std::uint32_t>, key_hash> found;
};

// A lookup that found an existing activity of a lesson under exactly the key
// asked for, remembered under a hash of the lesson and the key while the
// lesson's activity list does not change (its version tells).
struct alignas(16) fast_direct {
    std::uint32_t tag = 0;  // the hash's high half
    std::uint32_t version = 0;
    fast_activity* activity = nullptr;  // null: empty
};

// The last lesson looked up, under the key asked for, while the lesson list
// has the version.
struct fast_last_lesson {
    fast_lesson* lesson = nullptr;
    std::uint32_t version = 0;
    formats::lesson_key key{};
};

struct fast_slot {
    formats::roster_id id;
    std::uint32_t position;  // in the roster (see positions_stale); for a phantom, the distance past its end
    bool phantom;            // a roster index beyond the roster, read from a damaged file
};

struct fast_summary {
    std::string path;
    std::vector<std::string> title_list;
    std::vector<fast_slot> slots;
    std::vector<std::uint32_t> roster_list;  // slots, in roster order
    std::map<std::uint32_t, std::uint32_t> phantoms;  // distance -> slot
    std::vector<fast_row> rows;  // by slot, while the lists are not kept
    std::deque<fast_lesson> lesson_pool;
    std::deque<fast_activity> activity_pool;
    std::vector<fast_lesson*> lesson_list;
    std::uint32_t lesson_version = 0;
    std::unordered_map<formats::lesson_key, std::pair<fast_lesson*, std::uint32_t>, key_hash> found;
    // Lookups by two places a hash may take, the newer first; its size a
    // power of two, grown with the activities.
    std::vector<fast_direct> direct;
    fast_last_lesson last_lesson;
    // The slot of the student whose block is being folded (-1: not on the roster).
    long student_slot = -1;
    std::uint32_t period = 1;  // round trips: one per selection
    std::vector<period_event> events;  // of this round trip, while the lists are not kept
    bool lists_kept = false;
    bool positions_stale = false;  // students were added since the slots' positions were set
};

// A block to fold (where its log's bytes hold it), or a read-back to apply,
// in its summary's turn.
struct fold_job {
    fast_summary* summary;
    const std::uint8_t* data;  // the log's bytes
    std::uint32_t size, position;  // of the log; after the block's header
    std::uint32_t block_start;
    std::int16_t block_length;
    std::int16_t minutes;
    formats::roster_id student;
    bool read_back;  // a read-back rather than a block
};

class fast_store : public summary_store {
public:
    // The blocks are folded by `fold_threads` workers, each summary's by
    // one of them in order, while the run reads on (none: by the caller of
    // start_folds).
    explicit fast_store(std::string summary_directory, int fold_threads = fold_worker_count());
    int summary_select(const std::string& program) override;
    void fold_block(formats::log_cursor* cursor, const formats::roster_id& student,
                    std::int16_t default_minutes) override;
    int summary_count() const override;
    std::string summary_program(int number) const override;
    bool summary_bytes(int number, std::vector<std::uint8_t>* bytes) override;
    void start_folds() override;
    void finish_folds() override;

    // The contents the summary would be written with now.
    formats::summary_contents contents_of(int number);

private:
    void queue(const fold_job& job);

    std::string directory_;
    std::map<std::string, int> numbers_;
    std::vector<std::unique_ptr<fast_summary>> summaries_;
    std::vector<std::pair<std::string, int>> spellings_;  // programs as given -> summary
    std::vector<std::string> programs_;
    int current_ = -1;
    int fold_threads_;
    // Each worker's jobs (one list when there are none): given since the
    // last start_folds, and in the batch the workers have.
    std::vector<std::vector<fold_job>> queued_, folding_;
    std::unique_ptr<fold_workers> workers_;
};

}  // namespace summarizer
