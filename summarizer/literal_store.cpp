/*
 * Holds the selected program's summary as sorted lists, folds log blocks into them, and encodes
 * them to bytes when another program is selected or the bytes are asked for. summary_select has to
 * succeed before fold_block, which adds to whatever is loaded. The lists of lessons and activities
 * are pointers into the two pools, so lists and pools are filled and emptied together. Result
 * entries name students by position in the sorted roster, which ties every stored index to the
 * roster's order.
 */
#include "summarizer/literal_store.h"

#include <algorithm>

#include "platform/dos_files.h"
#include "summarizer/completion_passes.h"
#include "summarizer/fold_values.h"
#include "summarizer/messages.h"
#include "summarizer/summary_io.h"

namespace summarizer {

using namespace formats;

literal_store::literal_store(std::string summary_directory) : directory_(std::move(summary_directory)) {}

// Lists and pools go together, since a list that outlived its pool would hold dangling pointers.
// The program name and path are left for summary_select to replace.
void literal_store::summary_free() {
    title_list_.clear();
    roster_list_.clear();
    lesson_list_.clear();
    lesson_pool_.clear();
    activity_pool_.clear();
}

void literal_store::summary_save() {
    // The path is empty before the first selection and after a failed load, and then there is
    // nothing to write.
    if (summary_path_.empty()) return;
    summary_contents c;
    c.titles = title_list_;
    c.roster = roster_list_;
    for (const literal_lesson* l : lesson_list_) {
        summary_lesson out{l->key, {}};
        for (const literal_activity* a : l->activity_list) out.activities.push_back({a->key, a->result_list});
        c.lessons.push_back(std::move(out));
    }
    std::vector<std::uint8_t> bytes;
    auto& written = written_[static_cast<std::size_t>(loaded_number_)];
    // Encoding leaves the lists as they are, so folding can go on afterwards. If it fails, the
    // slot is emptied rather than left with older bytes, and summary_bytes answers false.
    if (encode_summary(summary_path_, c, &bytes))
        written = std::move(bytes);
    else
        written.reset();
}

int literal_store::summary_select(const std::string& program) {
    // Names are compared by program_key, and an empty path forces a new attempt after a failed
    // load.
    if (!summary_path_.empty() && program_key(program) == program_key(loaded_program_)) return loaded_number_;
    // Saving must come before freeing and before loaded_number_ changes, or the folds since the
    // last save would be lost or stored under the wrong number.
    summary_save();
    summary_free();
    loaded_program_ = program.substr(0, 8);
    // Numbers run from 0 in the order programs are first selected; a program seen before keeps its
    // number, as emplace then adds nothing. written_ and programs_ grow by one with each new
    // number, so it indexes both.
    auto [it, added] = numbers_.emplace(program_key(program), static_cast<int>(numbers_.size()));
    if (added) {
        written_.emplace_back();
        programs_.push_back(loaded_program_);
    }
    loaded_number_ = it->second;
    summary_path_ = summary_path_for(directory_, loaded_program_);
    summary_contents c;
    const auto& written = written_[static_cast<std::size_t>(loaded_number_)];
    int rc = 0;
    // Bytes written back earlier hold this run's folds, so they take precedence over the file.
    if (written) {
        read_summary_records(written->data(), written->size(), 0, &c, nullptr, nullptr);
    } else {
        rc = program_name_error(program);
        if (rc == 0) rc = load_summary_file(summary_path_, &c);
    }
    if (rc != 0) {
        report_file_error(summary_path_, rc);
        // Clearing the path marks that nothing is loaded. The program keeps its number and empty
        // slot, so selecting it again retries the load.
        loaded_program_.clear();
        summary_path_.clear();
        return -1;
    }
    // Each list is filled by ordered insertion, equal keys in file order.
    title_list_ = c.titles;
    std::stable_sort(title_list_.begin(), title_list_.end(),
                     [](const std::string& a, const std::string& b) { return title_key(a) < title_key(b); });
    roster_list_ = c.roster;
    std::stable_sort(roster_list_.begin(), roster_list_.end());
    for (summary_lesson& l : c.lessons) {
        // Adding at the end of a deque does not move its elements, so the pointers kept in the
        // lists stay valid as the pools grow.
        literal_lesson& lesson = lesson_pool_.emplace_back();
        lesson.key = l.key;
        for (summary_activity& a : l.activities) {
            literal_activity& activity = activity_pool_.emplace_back();
            activity.key = a.key;
            activity.result_list = std::move(a.results);
            std::stable_sort(activity.result_list.begin(), activity.result_list.end(),
                             [](const result_entry& x, const result_entry& y) {
                                 return roster_index_order(x.roster_index) < roster_index_order(y.roster_index);
                             });
            lesson.activity_list.push_back(&activity);
        }
        std::stable_sort(lesson.activity_list.begin(), lesson.activity_list.end(),
                         [](const literal_activity* x, const literal_activity* y) { return x->key < y->key; });
        lesson_list_.push_back(&lesson);
    }
    std::stable_sort(lesson_list_.begin(), lesson_list_.end(),
                     [](const literal_lesson* x, const literal_lesson* y) { return x->key < y->key; });
    return loaded_number_;
}

void literal_store::fold_block(log_cursor* cursor, const roster_id& student, std::int16_t minutes) {
    // A title is taken from the log only while the summary has none, so the first one found stays.
    if (title_list_.empty()) {
        log_tuple title;
        if (log_find_attribute(cursor, TUPLE_PROGRAM_TITLE, &title))
            title_list_.push_back(std::string(reinterpret_cast<const char*>(title.tuple_data), title.tuple_length));
    }
    while (log_next_tuple(cursor, TUPLE_ACTIVITY) != 0) {
        activity_input input;
        // Reading leaves the cursor at this activity, so the loop's next call goes on from there
        // to the following head.
        read_activity_input(cursor, &input);
        fold_activity(input, student, minutes);
    }
}

void literal_store::fold_activity(const activity_input& input, const roster_id& student, std::int16_t minutes) {
    // The key is completed on a copy before the search, so the lookup and a newly created lesson
    // use the same completed key. The activity key gets the same treatment below, within this
    // lesson's list alone.
    lesson_key current_lesson = input.lesson;
    complete_lesson(lesson_list_, current_lesson);
    literal_lesson* lesson = find_by_key(lesson_list_, current_lesson);
    if (lesson == nullptr) {
        lesson = &lesson_pool_.emplace_back();
        lesson->key = current_lesson;
        insert_by_key(lesson_list_, lesson);
    }
    activity_key current_activity = input.activity;
    complete_activity(lesson->activity_list, current_activity);
    literal_activity* activity = find_by_key(lesson->activity_list, current_activity);
    if (activity == nullptr) {
        activity = &activity_pool_.emplace_back();
        activity->key = current_activity;
        insert_by_key(lesson->activity_list, activity);
    }

    result_entry* result = nullptr;
    for (result_entry& r : activity->result_list)
        if (r.roster_index < roster_list_.size() && roster_list_[r.roster_index] == student) {
            result = &r;
            break;
        }
    if (result == nullptr) {
        auto on_roster = std::lower_bound(roster_list_.begin(), roster_list_.end(), student);
        std::uint16_t index;
        if (on_roster != roster_list_.end() && *on_roster == student) {
            index = static_cast<std::uint16_t>(on_roster - roster_list_.begin());
        } else {
            auto at = std::upper_bound(roster_list_.begin(), roster_list_.end(), student);
            index = static_cast<std::uint16_t>(at - roster_list_.begin());
            roster_list_.insert(at, student);
            // Inserting a student moves up everyone from that position on, so the stored indexes
            // must follow in every lesson. If B goes between A (0) and C (1), B takes 1 and
            // entries with 1 become 2. The new entry is added only after this loop, so its own
            // index is not raised.
            for (literal_lesson* l : lesson_list_)
                for (literal_activity* a : l->activity_list)
                    for (result_entry& r : a->result_list)
                        if (r.roster_index >= index) ++r.roster_index;
        }
        result_entry fresh{};
        fresh.roster_index = index;
        auto at = activity->result_list.begin();
        while (at != activity->result_list.end() && roster_index_order(at->roster_index) <= roster_index_order(index))
            ++at;
        // The pointer comes from insert's return value because inserting may move the vector's
        // elements; it is used at once, before the list can change again.
        result = &*activity->result_list.insert(at, fresh);
    }
    fold_result_fields(input, minutes, result);
}

// Counts every program ever selected, including those whose summary could not be loaded.
int literal_store::summary_count() const { return static_cast<int>(written_.size()); }

// `number` must be one that summary_select has given out; it is not checked here.
std::string literal_store::summary_program(int number) const { return programs_[static_cast<std::size_t>(number)]; }

bool literal_store::summary_bytes(int number, std::vector<std::uint8_t>* bytes) {
    // The loaded summary may hold folds newer than its stored bytes, so it is encoded first.
    // Others were saved when the selection moved away from them.
    if (number == loaded_number_) summary_save();
    const auto& written = written_[static_cast<std::size_t>(number)];
    if (!written) return false;
    *bytes = *written;
    return true;
}

}  // namespace summarizer
