#include "summarizer/fast_store.h"

#include <algorithm>

#include "platform/dos_files.h"
#include "summarizer/completion_passes.h"
#include "summarizer/messages.h"
#include "summarizer/summary_io.h"

namespace summarizer {

using namespace formats;

namespace {

std::uint32_t index_of(const fast_summary& s, std::uint32_t slot) {
    const fast_slot& sl = s.slots[slot];
    return sl.phantom ? static_cast<std::uint32_t>(s.roster_list.size()) + sl.position : sl.position;
}

void refresh_positions(fast_summary& s) {
    if (!s.positions_stale) return;
    s.positions_stale = false;
    for (std::size_t k = 0; k < s.roster_list.size(); ++k)
        s.slots[s.roster_list[k]].position = static_cast<std::uint32_t>(k);
}

std::uint16_t order_of(std::uint32_t index) { return roster_index_order(static_cast<std::uint16_t>(index)); }

fast_activity& new_activity(fast_summary& s) {
    fast_activity& a = s.activity_pool.emplace_back();
    a.number = static_cast<std::uint32_t>(s.activity_pool.size() - 1);
    // The table of lookups grows with the activities (and starts empty again).
    const std::size_t wanted = 2 * s.activity_pool.size();
    if (s.direct.size() < wanted) {
        std::size_t size = std::max<std::size_t>(64, s.direct.size());
        while (size < wanted) size *= 2;
        s.direct.assign(size, fast_direct{});
    }
    return a;
}

std::uint32_t phantom_slot(fast_summary& s, std::uint32_t distance) {
    auto it = s.phantoms.find(distance);
    if (it != s.phantoms.end()) return it->second;
    const auto slot = static_cast<std::uint32_t>(s.slots.size());
    s.slots.push_back({roster_id{}, distance, true});
    s.phantoms.emplace(distance, slot);
    return slot;
}

std::size_t first_place(const std::vector<std::uint32_t>& first, std::uint32_t activity) {
    return (activity * 0x9E3779B1u >> 7) & (first.size() - 1);
}

// The place in `first` of the activity's entry, or of the free one where it
// would go.
std::size_t first_find(const fast_row& row, std::uint32_t activity) {
    std::size_t at = first_place(row.first, activity);
    while (row.first[at] != 0 && row.entries[row.first[at] - 1].activity != activity)
        at = (at + 1) & (row.first.size() - 1);
    return at;
}

// The student's first result in the activity, or null.
row_entry* row_find(fast_summary& s, std::uint32_t slot, std::uint32_t activity) {
    if (s.rows.size() <= slot) return nullptr;
    fast_row& row = s.rows[slot];
    if (row.first.empty()) return nullptr;
    const std::uint32_t place = row.first[first_find(row, activity)];
    return place == 0 ? nullptr : &row.entries[place - 1];
}

std::uint32_t row_add(fast_summary& s, std::uint32_t slot, std::uint32_t activity, std::uint32_t period,
                      const result_entry& fields) {
    if (s.rows.size() <= slot) s.rows.resize(slot + 1);
    fast_row& row = s.rows[slot];
    if (row.period != period) {
        row.period = period;
        row.period_start = static_cast<std::uint32_t>(row.entries.size());
    }
    row.entries.push_back({activity, fields});
    const auto place = static_cast<std::uint32_t>(row.entries.size());
    if (4 * (row.activities + 1) > 3 * row.first.size()) {
        // Grown, the table takes every activity's first entry again.
        std::vector<std::uint32_t> old = std::move(row.first);
        row.first.assign(std::max<std::size_t>(8, 2 * old.size()), 0);
        for (std::uint32_t p : old)
            if (p != 0) row.first[first_find(row, row.entries[p - 1].activity)] = p;
    }
    std::uint32_t& first = row.first[first_find(row, activity)];
    if (first == 0) {
        first = place;
        ++row.activities;
    }
    return place - 1;
}

// Places a result in a list as the reference does: after every result whose
// roster index is not above its own in byte order, searched from the front
// (the list need not be sorted by the indexes of the moment); by halves
// where the list is `sorted` by them. `index_of_slot` gives the indexes of
// the moment.
template <class Index>
fast_entry& insert_in_order(std::vector<fast_entry>& list, const fast_entry& entry, const Index& index_of_slot,
                            bool sorted) {
    const std::uint16_t key = order_of(index_of_slot(entry.slot));
    auto at = list.begin();
    if (sorted)
        at = std::upper_bound(list.begin(), list.end(), key,
                              [&](std::uint16_t k, const fast_entry& e) { return k < order_of(index_of_slot(e.slot)); });
    else
        while (at != list.end() && order_of(index_of_slot(at->slot)) <= key) ++at;
    return *list.insert(at, entry);
}

// From here on the summary keeps its result lists: they are built from the
// rows as they stand after the last read-back, sorted by the roster indexes
// of that moment, and the round trip's additions are replayed in order.
void keep_lists(fast_summary& s) {
    if (s.lists_kept) return;
    s.lists_kept = true;
    // The roster index each slot had at the read-back; new students of this
    // round trip have none yet.
    constexpr std::uint32_t absent = 0xFFFFFFFF;
    std::vector<std::uint32_t> index(s.slots.size(), absent);
    std::vector<bool> added(s.slots.size(), false);
    for (const period_event& e : s.events)
        if (e.student) added[e.slot] = true;
    std::uint32_t on_roster = 0;
    for (std::uint32_t slot : s.roster_list)
        if (!added[slot]) index[slot] = on_roster++;
    std::vector<std::uint32_t> by_order;
    for (std::uint32_t slot = 0; slot < s.slots.size(); ++slot) {
        if (s.slots[slot].phantom) index[slot] = on_roster + s.slots[slot].position;
        if (index[slot] != absent) by_order.push_back(slot);
    }
    std::sort(by_order.begin(), by_order.end(),
              [&](std::uint32_t x, std::uint32_t y) { return order_of(index[x]) < order_of(index[y]); });
    std::vector<std::uint32_t> sizes(s.activity_pool.size(), 0);
    for (const fast_row& row : s.rows)
        for (const row_entry& r : row.entries) ++sizes[r.activity];
    for (fast_activity& a : s.activity_pool) a.result_list.reserve(sizes[a.number]);
    for (std::uint32_t slot : by_order) {
        if (s.rows.size() <= slot) continue;
        const fast_row& row = s.rows[slot];
        const std::size_t old = row.period == s.period ? row.period_start : row.entries.size();
        for (std::size_t k = 0; k < old; ++k)
            s.activity_pool[row.entries[k].activity].result_list.push_back({slot, row.entries[k].fields});
    }
    // Moving indexes up by one keeps their byte order while every index
    // stays below 256: the lists stay sorted by the indexes of the moment.
    bool sorted = true;
    std::uint32_t highest = on_roster;
    if (!s.phantoms.empty()) highest = on_roster + s.phantoms.rbegin()->first;
    for (const period_event& e : s.events) {
        if (e.student) {
            bool moved = false;
            for (std::uint32_t& i : index)
                if (i != absent && i >= e.place) {
                    ++i;
                    moved = true;
                }
            index[e.slot] = e.place;
            highest = std::max(highest + (moved ? 1 : 0), e.place);
            if (moved && highest >= 256) sorted = false;
        } else {
            const row_entry& r = s.rows[e.slot].entries[e.place];
            insert_in_order(s.activity_pool[r.activity].result_list, fast_entry{e.slot, r.fields},
                            [&](std::uint32_t slot) { return index[slot]; }, sorted);
        }
    }
    s.rows.clear();
    s.rows.shrink_to_fit();
    s.events.clear();
}

// An unlettered activity comes back from a read with code 0xFF, and its
// list is re-sorted.
void bring_up(fast_summary& s, fast_lesson& l) {
    if (l.period == s.period) return;
    l.period = s.period;
    if (!l.unlettered_codes) return;
    l.unlettered_codes = false;
    bool changed = false;
    for (fast_activity* a : l.activity_list)
        if (a->key[key_activity_qualifier] == 0xFF && a->key[key_activity_code] != 0xFF) {
            a->key[key_activity_code] = 0xFF;
            changed = true;
        }
    if (changed) {
        std::stable_sort(l.activity_list.begin(), l.activity_list.end(),
                         [](const fast_activity* x, const fast_activity* y) { return x->key < y->key; });
        ++l.version;
    }
}

// The slot of the first roster entry equal to the id, or -1.
long find_slot(const fast_summary& s, const roster_id& id) {
    auto at = std::lower_bound(s.roster_list.begin(), s.roster_list.end(), id,
                               [&](std::uint32_t slot, const roster_id& k) { return s.slots[slot].id < k; });
    return at != s.roster_list.end() && s.slots[*at].id == id ? static_cast<long>(*at) : -1;
}

std::uint32_t add_student(fast_summary& s, const roster_id& id) {
    // A roster index of 65535 read from a damaged file goes round to 0 and
    // from then on names the first student, as that student's own does: the
    // lists are searched in order from then on.
    const bool wraps = !s.phantoms.empty() && s.roster_list.size() + 1 + s.phantoms.rbegin()->first == 65536;
    if (wraps) keep_lists(s);
    auto at = std::upper_bound(s.roster_list.begin(), s.roster_list.end(), id,
                               [&](const roster_id& k, std::uint32_t slot) { return k < s.slots[slot].id; });
    const auto place = static_cast<std::uint32_t>(at - s.roster_list.begin());
    const auto slot = static_cast<std::uint32_t>(s.slots.size());
    s.slots.push_back({id, place, false});
    s.roster_list.insert(at, slot);
    // Every later student's position moves: they are worked out again
    // where they are next used, once for however many new students.
    s.positions_stale = true;
    if (!s.lists_kept) s.events.push_back({slot, place, true});
    if (wraps) {
        const std::uint32_t wrapped = s.phantoms.rbegin()->second;
        s.phantoms.erase(std::prev(s.phantoms.end()));
        for (fast_activity& a : s.activity_pool)
            for (fast_entry& e : a.result_list)
                if (e.slot == wrapped) e.slot = s.roster_list.front();
    }
    return slot;
}

fast_lesson* lesson_for(fast_summary& s, const lesson_key& input) {
    const lesson_key& memo = input;
    auto it = s.found.find(memo);
    if (it != s.found.end() && it->second.second == s.lesson_version) return it->second.first;
    lesson_key current = input;
    bool changed = complete_lesson(s.lesson_list, current);
    fast_lesson* lesson = find_by_key(s.lesson_list, current);
    if (lesson == nullptr) {
        lesson = &s.lesson_pool.emplace_back();
        lesson->number = static_cast<std::uint32_t>(s.lesson_pool.size());
        lesson->key = current;
        lesson->period = s.period;
        insert_by_key(s.lesson_list, lesson);
        changed = true;
    }
    if (changed)
        ++s.lesson_version;
    else
        s.found[memo] = {lesson, s.lesson_version};
    return lesson;
}

fast_activity* activity_for(fast_summary& s, fast_lesson& l, const activity_key& input) {
    const activity_key& memo = input;
    auto it = l.found.find(memo);
    if (it != l.found.end() && it->second.second == l.version) return it->second.first;
    activity_key current = input;
    bool changed = complete_activity(l.activity_list, current);
    fast_activity* activity = find_by_key(l.activity_list, current);
    if (activity == nullptr) {
        activity = &new_activity(s);
        activity->key = current;
        activity->lesson = &l;
        insert_by_key(l.activity_list, activity);
        changed = true;
    }
    if (changed) {
        ++l.version;
        l.unlettered_codes = true;
    } else {
        l.found[memo] = {activity, l.version};
    }
    return activity;
}

// The two places a hash may be remembered at, side by side.
fast_direct* direct_pair(fast_summary& s, std::uint64_t hash) {
    if (s.direct.empty()) s.direct.assign(64, fast_direct{});
    return &s.direct[(hash ^ (hash >> 29)) & (s.direct.size() - 2)];
}

// The lesson an activity of a log folds into. The activities of a block
// mostly share a lesson: the last lookup's is taken again, while the lesson
// list is unchanged, for the key the log's numbers and names give (which is
// built only for another lookup).
fast_lesson* find_lesson(fast_summary& s, const log_cursor& cursor, const log_activity_run& run,
                         activity_input& input) {
    fast_last_lesson& last = s.last_lesson;
    if (last.lesson != nullptr && last.version == s.lesson_version && lesson_key_is(cursor, run, input, last.key))
        return last.lesson;
    build_lesson_key(cursor, run, &input);
    const std::uint32_t version = s.lesson_version;
    fast_lesson* lesson = lesson_for(s, input.lesson);
    // Remembered only what a lookup of the same key would find again,
    // without a change, while the version stays.
    last.lesson = version == s.lesson_version ? lesson : nullptr;
    last.version = version;
    last.key = input.lesson;
    return lesson;
}

// The activity an activity of a log folds into, its lesson brought up to the
// round trip; remembered under a hash of the lesson and the key asked for,
// where that key is the one found.
fast_activity* find_activity(fast_summary& s, const log_cursor& cursor, const log_activity_run& run,
                             activity_input& input) {
    fast_lesson* lesson = find_lesson(s, cursor, run, input);
    bring_up(s, *lesson);
    const std::uint64_t hash =
        key_hash{}(input.activity) ^ (static_cast<std::uint64_t>(lesson->number) * 0x9E3779B97F4A7C15ull);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const fast_direct* pair = direct_pair(s, hash);
    const fast_direct d = pair[0].tag == tag ? pair[0] : pair[1];
    if (d.activity != nullptr && d.tag == tag && d.activity->lesson == lesson && d.version == lesson->version &&
        d.activity->key == input.activity)
        return d.activity;
    const std::uint32_t version = lesson->version;
    fast_activity* activity = activity_for(s, *lesson, input.activity);
    if (version == lesson->version && activity->key == input.activity) {
        // The newer in front; the older of the other hash moves behind it.
        fast_direct* at = direct_pair(s, hash);
        if (at[0].tag != tag) at[1] = at[0];
        at[0] = {tag, version, activity};
    }
    return activity;
}

// The result the student's activity folds into, added when there is none.
result_entry* result_for(fast_summary& s, fast_activity& activity, const roster_id& student) {
    if (!s.lists_kept) {
        if (s.student_slot >= 0) {
            row_entry* r = row_find(s, static_cast<std::uint32_t>(s.student_slot), activity.number);
            if (r != nullptr) return &r->fields;
        } else {
            s.student_slot = add_student(s, student);
        }
        if (!s.lists_kept) {
            const auto slot = static_cast<std::uint32_t>(s.student_slot);
            const std::uint32_t place = row_add(s, slot, activity.number, s.period, result_entry{});
            s.events.push_back({slot, place, false});
            return &s.rows[slot].entries[place].fields;
        }
    } else {
        for (fast_entry& e : activity.result_list) {
            const fast_slot& sl = s.slots[e.slot];
            if (!sl.phantom && sl.id == student) return &e.fields;
        }
        if (s.student_slot < 0) s.student_slot = add_student(s, student);
    }
    const fast_entry fresh{static_cast<std::uint32_t>(s.student_slot), result_entry{}};
    refresh_positions(s);
    return &insert_in_order(activity.result_list, fresh, [&](std::uint32_t t) { return index_of(s, t); }, false).fields;
}

std::unique_ptr<fast_summary> build(summary_contents& c) {
    auto s = std::make_unique<fast_summary>();
    s->title_list = c.titles;
    std::stable_sort(s->title_list.begin(), s->title_list.end(),
                     [](const std::string& a, const std::string& b) { return title_key(a) < title_key(b); });
    std::stable_sort(c.roster.begin(), c.roster.end());
    for (std::size_t i = 0; i < c.roster.size(); ++i) {
        s->slots.push_back({c.roster[i], static_cast<std::uint32_t>(i), false});
        s->roster_list.push_back(static_cast<std::uint32_t>(i));
        if (i > 0 && c.roster[i] == c.roster[i - 1]) s->lists_kept = true;
    }
    const auto roster_size = static_cast<std::uint32_t>(c.roster.size());
    for (summary_lesson& l : c.lessons) {
        fast_lesson& lesson = s->lesson_pool.emplace_back();
        lesson.number = static_cast<std::uint32_t>(s->lesson_pool.size());
        lesson.key = l.key;
        lesson.period = s->period;
        for (summary_activity& a : l.activities) {
            fast_activity& activity = new_activity(*s);
            activity.key = a.key;
            activity.lesson = &lesson;
            std::stable_sort(a.results.begin(), a.results.end(), [](const result_entry& x, const result_entry& y) {
                return roster_index_order(x.roster_index) < roster_index_order(y.roster_index);
            });
            for (const result_entry& r : a.results) {
                const std::uint32_t slot =
                    r.roster_index < roster_size ? r.roster_index : phantom_slot(*s, r.roster_index - roster_size);
                activity.result_list.push_back({slot, r});
            }
            lesson.activity_list.push_back(&activity);
        }
        std::stable_sort(lesson.activity_list.begin(), lesson.activity_list.end(),
                         [](const fast_activity* x, const fast_activity* y) { return x->key < y->key; });
        s->lesson_list.push_back(&lesson);
    }
    std::stable_sort(s->lesson_list.begin(), s->lesson_list.end(),
                     [](const fast_lesson* x, const fast_lesson* y) { return x->key < y->key; });
    if (!s->lists_kept) {
        // Into the rows: a student's results of one activity stay in their
        // order in the list.
        for (fast_activity& a : s->activity_pool) {
            for (const fast_entry& e : a.result_list) row_add(*s, e.slot, a.number, 0, e.fields);
            a.result_list = {};
        }
    }
    return s;
}

// What a read-back does to a summary held in memory: a new round trip, the
// title cut, and kept result lists sorted by roster index.
void read_back(fast_summary& s) {
    ++s.period;
    s.events.clear();
    if (s.lists_kept) refresh_positions(s);
    if (s.lists_kept)
        for (fast_activity& a : s.activity_pool)
            std::stable_sort(a.result_list.begin(), a.result_list.end(), [&](const fast_entry& x, const fast_entry& y) {
                return order_of(index_of(s, x.slot)) < order_of(index_of(s, y.slot));
            });
    const bool cut = s.title_list.size() == 1 && s.title_list[0].size() <= title_key_size &&
                     s.title_list[0].find('\0') == std::string::npos;
    if (!cut) {
        std::string title = s.title_list.empty() ? std::string() : s.title_list.front();
        title = title.substr(0, title.find('\0')).substr(0, title_key_size);
        s.title_list.assign(1, title);
    }
}

// Folds the run block the cursor has just read the header of.
void fold_now(fast_summary& s, log_cursor* cursor, const roster_id& student, std::int16_t minutes) {
    // A student's slot stays the first roster entry of the id: the blocks of
    // one log find it again without a search.
    const bool same = s.student_slot >= 0 && !s.slots[static_cast<std::size_t>(s.student_slot)].phantom &&
                      s.slots[static_cast<std::size_t>(s.student_slot)].id == student;
    if (!same) s.student_slot = find_slot(s, student);
    if (s.title_list.empty()) {
        log_tuple title;
        if (log_find_attribute(cursor, TUPLE_PROGRAM_TITLE, &title))
            s.title_list.push_back(std::string(reinterpret_cast<const char*>(title.tuple_data), title.tuple_length));
    }
    activity_input input;
    log_activity_run run;
    while (log_next_tuple(cursor, TUPLE_ACTIVITY) != 0) {
        read_activity_record(*cursor, &input, &run);
        build_activity_key(*cursor, run, &input);
        fast_activity* activity = find_activity(s, *cursor, run, input);
        fold_result_fields(input, minutes, result_for(s, *activity, student));
        // The walk over the attribute run found where the next activity
        // starts: the search for it goes on from there.
        cursor->position = run.end;
    }
}

void run_job(const fold_job& job) {
    if (job.read_back) {
        read_back(*job.summary);
        return;
    }
    log_cursor cursor;
    cursor.data = job.data;
    cursor.size = job.size;
    cursor.position = job.position;
    cursor.block_start = job.block_start;
    cursor.header.block_length = job.block_length;
    fold_now(*job.summary, &cursor, job.student, job.minutes);
}

}  // namespace

fast_store::fast_store(std::string summary_directory, int fold_threads)
    : directory_(std::move(summary_directory)), fold_threads_(fold_threads) {}

int fast_store::summary_select(const std::string& program) {
    int number = -1;
    for (const auto& [given, known] : spellings_)
        if (given == program) {
            number = known;
            break;
        }
    const bool spelled = number >= 0;
    if (!spelled) {
        const std::string key = program_key(program);
        auto it = numbers_.find(key);
        if (it == numbers_.end()) {
            it = numbers_.emplace(key, static_cast<int>(summaries_.size())).first;
            summaries_.emplace_back();
            programs_.push_back(program.substr(0, 8));
        }
        number = it->second;
    }
    if (number == current_) return current_;
    current_ = -1;
    std::unique_ptr<fast_summary>& summary = summaries_[static_cast<std::size_t>(number)];
    if (summary) {
        // The reference wrote this summary back when another program came
        // and reads it again now (in the summary's turn among its blocks).
        current_ = number;
        queue(fold_job{.summary = summary.get(), .read_back = true});
    } else {
        const std::string path = summary_path_for(directory_, program);
        summary_contents c;
        int rc = program_name_error(program);
        if (rc == 0) rc = load_summary_file(path, &c);
        if (rc != 0) {
            report_file_error(path, rc);
            return -1;
        }
        summary = build(c);
        summary->path = path;
    }
    // The spellings of programs whose summaries are held, a few of them,
    // found without working out the program's key.
    constexpr std::size_t spellings_kept = 16;
    if (!spelled && spellings_.size() < spellings_kept) spellings_.emplace_back(program, number);
    current_ = number;
    return number;
}

void fast_store::fold_block(log_cursor* cursor, const roster_id& student, std::int16_t minutes) {
    queue(fold_job{.summary = summaries_[static_cast<std::size_t>(current_)].get(),
                   .data = cursor->data,
                   .size = static_cast<std::uint32_t>(cursor->size),
                   .position = static_cast<std::uint32_t>(cursor->position),
                   .block_start = static_cast<std::uint32_t>(cursor->block_start),
                   .block_length = cursor->header.block_length,
                   .minutes = minutes,
                   .student = student,
                   .read_back = false});
}

void fast_store::queue(const fold_job& job) {
    const std::size_t lists = static_cast<std::size_t>(std::max(1, fold_threads_));
    if (queued_.size() != lists) queued_.resize(lists);
    queued_[static_cast<std::size_t>(current_) % lists].push_back(job);
}

void fast_store::start_folds() {
    if (fold_threads_ <= 0) {
        for (std::vector<fold_job>& jobs : queued_) {
            for (const fold_job& job : jobs) run_job(job);
            jobs.clear();
        }
        return;
    }
    if (!workers_)
        workers_ = std::make_unique<fold_workers>(fold_threads_, [this](int worker) {
            for (const fold_job& job : folding_[static_cast<std::size_t>(worker)]) run_job(job);
        });
    // The batch before is done once the workers take this one.
    workers_->wait();
    folding_.swap(queued_);
    for (std::vector<fold_job>& jobs : queued_) jobs.clear();
    if (folding_.size() != static_cast<std::size_t>(fold_threads_)) folding_.resize(static_cast<std::size_t>(fold_threads_));
    workers_->start();
}

void fast_store::finish_folds() {
    start_folds();
    if (workers_) workers_->wait();
    // The lists of jobs are not needed again before the summaries are
    // written: their memory goes back for that.
    queued_ = {};
    folding_ = {};
}

summary_contents fast_store::contents_of(int number) {
    finish_folds();
    fast_summary& s = *summaries_[static_cast<std::size_t>(number)];
    keep_lists(s);
    refresh_positions(s);
    summary_contents c;
    c.titles = s.title_list;
    for (std::uint32_t slot : s.roster_list) c.roster.push_back(s.slots[slot].id);
    for (fast_lesson* l : s.lesson_list) {
        bring_up(s, *l);
        summary_lesson out{l->key, {}};
        for (fast_activity* a : l->activity_list) {
            summary_activity entry{a->key, {}};
            entry.results.reserve(a->result_list.size());
            for (const fast_entry& r : a->result_list) {
                result_entry e = r.fields;
                e.roster_index = static_cast<std::uint16_t>(index_of(s, r.slot));
                entry.results.push_back(e);
            }
            out.activities.push_back(std::move(entry));
        }
        c.lessons.push_back(std::move(out));
    }
    return c;
}

int fast_store::summary_count() const { return static_cast<int>(summaries_.size()); }

std::string fast_store::summary_program(int number) const { return programs_[static_cast<std::size_t>(number)]; }

bool fast_store::summary_bytes(int number, std::vector<std::uint8_t>* bytes) {
    const std::unique_ptr<fast_summary>& s = summaries_[static_cast<std::size_t>(number)];
    return s && encode_summary(s->path, contents_of(number), bytes);
}

}  // namespace summarizer
