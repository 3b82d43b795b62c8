#include "summarizer/fast_store.h"

#include <algorithm>

#include "platform/dos_files.h"
#include "summarizer/completion_passes.h"
#include "summarizer/messages.h"
#include "summarizer/summary_io.h"

namespace summarizer {

using namespace formats;

namespace {

constexpr std::uint32_t unknown_version = 0;

std::uint32_t index_of(const fast_summary& s, std::uint32_t slot) {
    const fast_slot& sl = s.slots[slot];
    return sl.phantom ? static_cast<std::uint32_t>(s.roster_list.size()) + sl.position : sl.position;
}

std::uint16_t order_of(std::uint32_t index) { return roster_index_order(static_cast<std::uint16_t>(index)); }

// The roster index a slot had when the summary was last read back.
std::uint32_t load_index_of(const fast_summary& s, std::uint32_t slot) {
    const std::uint32_t now = index_of(s, slot);
    std::uint32_t before = 0;
    for (std::uint32_t t : s.inserted_this_period)
        if (index_of(s, t) < now) ++before;
    return now - before;
}

// The student's result in the activity: result + 1, 0 for none.
std::uint32_t& result_cell(fast_summary& s, std::uint32_t slot, const fast_activity& a) {
    if (s.results_of_slot.size() <= slot) s.results_of_slot.resize(slot + 1);
    std::vector<std::uint32_t>& row = s.results_of_slot[slot];
    if (row.size() <= a.number) row.resize(a.number + 1, 0);
    return row[a.number];
}

std::uint32_t result_of(const fast_summary& s, std::uint32_t slot, const fast_activity& a) {
    if (s.results_of_slot.size() <= slot) return 0;
    const std::vector<std::uint32_t>& row = s.results_of_slot[slot];
    return row.size() <= a.number ? 0 : row[a.number];
}

fast_activity& new_activity(fast_summary& s) {
    fast_activity& a = s.activity_pool.emplace_back();
    a.number = static_cast<std::uint32_t>(s.activity_pool.size() - 1);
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

// Brings a result list to the order the last read-back gave it: sorted by
// the roster indexes of that moment, equal ones in their earlier order.
void bring_up(fast_summary& s, fast_activity& a) {
    if (a.period == s.period) return;
    if (a.sorted_version != s.load_key_version) {
        static std::vector<std::pair<std::uint16_t, fast_entry>> keyed;
        keyed.clear();
        bool sorted = true;
        for (const fast_entry& e : a.result_list) {
            keyed.push_back({order_of(load_index_of(s, e.slot)), e});
            sorted = sorted && (keyed.size() < 2 || keyed[keyed.size() - 2].first <= keyed.back().first);
        }
        if (!sorted) {
            // A new student moves few entries out of order: a stable
            // insertion sort, unless that turns out to be long.
            std::size_t moves = 0;
            const std::size_t limit = 16 * keyed.size() + 64;
            for (std::size_t i = 1; i < keyed.size() && moves <= limit; ++i)
                for (std::size_t j = i; j > 0 && keyed[j - 1].first > keyed[j].first && moves <= limit; --j, ++moves)
                    std::swap(keyed[j - 1], keyed[j]);
            if (moves > limit)
                std::stable_sort(keyed.begin(), keyed.end(),
                                 [](const auto& x, const auto& y) { return x.first < y.first; });
            for (std::size_t i = 0; i < keyed.size(); ++i) a.result_list[i] = keyed[i].second;
        }
        a.sorted_version = s.load_key_version;
    }
    a.period = s.period;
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
    l.period = s.period;
}

// The slot of the first roster entry equal to the id, or -1.
long find_slot(const fast_summary& s, const roster_id& id) {
    auto at = std::lower_bound(s.roster_list.begin(), s.roster_list.end(), id,
                               [&](std::uint32_t slot, const roster_id& k) { return s.slots[slot].id < k; });
    return at != s.roster_list.end() && s.slots[*at].id == id ? static_cast<long>(*at) : -1;
}

std::uint32_t add_student(fast_summary& s, const roster_id& id) {
    auto at = std::upper_bound(s.roster_list.begin(), s.roster_list.end(), id,
                               [&](const roster_id& k, std::uint32_t slot) { return k < s.slots[slot].id; });
    const auto place = static_cast<std::size_t>(at - s.roster_list.begin());
    const std::size_t before = s.roster_list.size();
    const auto slot = static_cast<std::uint32_t>(s.slots.size());
    s.slots.push_back({id, static_cast<std::uint32_t>(place), false});
    s.roster_list.insert(at, slot);
    for (std::size_t k = place + 1; k < s.roster_list.size(); ++k)
        s.slots[s.roster_list[k]].position = static_cast<std::uint32_t>(k);
    // Moving indexes up by one keeps their byte order while every index
    // stays below 256.
    const bool moved = place < before || !s.phantoms.empty();
    std::size_t highest = before;
    if (!s.phantoms.empty()) highest = s.roster_list.size() + s.phantoms.rbegin()->first;
    if (moved && highest >= 256) ++s.key_version;
    s.inserted_this_period.push_back(slot);
    // A roster index of 65535 read from a damaged file goes round to 0 and
    // from then on names the first student, as that student's own does.
    if (!s.phantoms.empty() && s.roster_list.size() + s.phantoms.rbegin()->first == 65536) {
        for (fast_lesson* l : s.lesson_list)
            for (fast_activity* a : l->activity_list) bring_up(s, *a);  // orders of this round trip first
        const std::uint32_t wrapped = s.phantoms.rbegin()->second;
        s.phantoms.erase(std::prev(s.phantoms.end()));
        for (fast_result& r : s.results)
            if (r.slot == wrapped) r.slot = s.roster_list.front();
        for (fast_lesson* l : s.lesson_list)
            for (fast_activity* a : l->activity_list)
                for (fast_entry& e : a->result_list)
                    if (e.slot == wrapped) e.slot = s.roster_list.front();
        s.irregular = true;
        ++s.key_version;
    }
    return slot;
}

void insert_result(fast_summary& s, fast_activity& a, std::uint32_t result) {
    bring_up(s, a);
    const std::uint16_t key = order_of(index_of(s, s.results[result].slot));
    std::size_t at;
    if (a.sorted_version == s.key_version) {
        at = static_cast<std::size_t>(
            std::upper_bound(a.result_list.begin(), a.result_list.end(), key,
                             [&](std::uint16_t k, const fast_entry& e) { return k < order_of(index_of(s, e.slot)); }) -
            a.result_list.begin());
    } else {
        at = 0;
        while (at < a.result_list.size() && order_of(index_of(s, a.result_list[at].slot)) <= key) ++at;
        a.sorted_version = unknown_version;
    }
    const std::uint32_t slot = s.results[result].slot;
    a.result_list.insert(a.result_list.begin() + static_cast<long>(at), fast_entry{result, slot});
    std::uint32_t& cell = result_cell(s, slot, a);
    if (cell == 0) cell = result + 1;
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
        activity->period = s.period;
        activity->sorted_version = s.key_version;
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

std::uint64_t direct_hash(const activity_input& input) {
    const key_hash hash;
    return (static_cast<std::uint64_t>(hash(input.lesson)) * 0x9E3779B97F4A7C15ull) ^ hash(input.activity);
}

// The two places a hash may be remembered at, side by side.
fast_direct* direct_pair(fast_summary& s, std::uint64_t hash) {
    const std::size_t wanted = std::max<std::size_t>(256, 4 * s.activity_pool.size());
    if (s.direct.size() < wanted) {
        std::size_t size = std::max<std::size_t>(256, s.direct.size());
        while (size < wanted) size *= 2;
        s.direct.assign(size, fast_direct{});
    }
    return &s.direct[(hash ^ (hash >> 29)) & (s.direct.size() - 2)];
}

// The activity an activity of a log folds into, its lesson brought up to the
// round trip; remembered where the keys asked for are the ones found.
fast_activity* find_activity(fast_summary& s, const activity_input& input) {
    const std::uint64_t hash = direct_hash(input);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const fast_direct* pair = direct_pair(s, hash);
    const fast_direct d = pair[0].tag == tag ? pair[0] : pair[1];
    if (d.activity != nullptr && d.tag == tag && d.lesson_version == s.lesson_version &&
        d.activity->lesson->key == input.lesson) {
        fast_lesson& lesson = *d.activity->lesson;
        bring_up(s, lesson);
        if (d.activity_version == lesson.version && d.activity->key == input.activity) return d.activity;
        return activity_for(s, lesson, input.activity);
    }
    const std::uint32_t lesson_version = s.lesson_version;
    fast_lesson* lesson = lesson_for(s, input.lesson);
    bring_up(s, *lesson);
    const std::uint32_t activity_version = lesson->version;
    fast_activity* activity = activity_for(s, *lesson, input.activity);
    // Remembered only what a lookup of the same keys would find again,
    // without a change, while the versions stay.
    if (lesson_version == s.lesson_version && activity_version == lesson->version && lesson->key == input.lesson &&
        activity->key == input.activity) {
        // The newer in front; the older of the other hash moves behind it.
        fast_direct* at = direct_pair(s, hash);
        if (at[0].tag != tag) at[1] = at[0];
        at[0] = {tag, lesson_version, activity_version, activity};
    }
    return activity;
}

void fold_activity(fast_summary& s, const activity_input& input, const roster_id& student,
                   std::int16_t minutes) {
    fast_activity* activity = find_activity(s, input);

    long slot = s.student_slot;
    long result = -1;
    if (!s.irregular) {
        if (slot >= 0) result = static_cast<long>(result_of(s, static_cast<std::uint32_t>(slot), *activity)) - 1;
    } else {
        bring_up(s, *activity);
        for (const fast_entry& e : activity->result_list) {
            const fast_slot& sl = s.slots[e.slot];
            if (!sl.phantom && sl.id == student) {
                result = e.result;
                break;
            }
        }
    }
    if (result < 0) {
        if (slot < 0) slot = s.student_slot = add_student(s, student);
        result = static_cast<long>(s.results.size());
        s.results.push_back({static_cast<std::uint32_t>(slot), result_entry{}});
        insert_result(s, *activity, static_cast<std::uint32_t>(result));
    }
    fold_result_fields(input, minutes, &s.results[static_cast<std::size_t>(result)].fields);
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
        if (i > 0 && c.roster[i] == c.roster[i - 1]) s->irregular = true;
    }
    const auto roster_size = static_cast<std::uint32_t>(c.roster.size());
    for (summary_lesson& l : c.lessons) {
        fast_lesson& lesson = s->lesson_pool.emplace_back();
        lesson.key = l.key;
        lesson.period = s->period;
        for (summary_activity& a : l.activities) {
            fast_activity& activity = new_activity(*s);
            activity.key = a.key;
            activity.lesson = &lesson;
            activity.period = s->period;
            activity.sorted_version = s->key_version;
            std::stable_sort(a.results.begin(), a.results.end(), [](const result_entry& x, const result_entry& y) {
                return roster_index_order(x.roster_index) < roster_index_order(y.roster_index);
            });
            for (const result_entry& r : a.results) {
                const std::uint32_t slot =
                    r.roster_index < roster_size ? r.roster_index : phantom_slot(*s, r.roster_index - roster_size);
                const auto index = static_cast<std::uint32_t>(s->results.size());
                s->results.push_back({slot, r});
                activity.result_list.push_back({index, slot});
                std::uint32_t& cell = result_cell(*s, slot, activity);
                if (cell != 0 && !s->slots[slot].phantom) s->irregular = true;
                if (cell == 0) cell = index + 1;
            }
            lesson.activity_list.push_back(&activity);
        }
        std::stable_sort(lesson.activity_list.begin(), lesson.activity_list.end(),
                         [](const fast_activity* x, const fast_activity* y) { return x->key < y->key; });
        s->lesson_list.push_back(&lesson);
    }
    std::stable_sort(s->lesson_list.begin(), s->lesson_list.end(),
                     [](const fast_lesson* x, const fast_lesson* y) { return x->key < y->key; });
    return s;
}

}  // namespace

fast_store::fast_store(std::string summary_directory) : directory_(std::move(summary_directory)) {}

int fast_store::summary_select(const std::string& program) {
    const std::string key = program_key(program);
    if (current_ >= 0 && keys_[static_cast<std::size_t>(current_)] == key) return current_;
    current_ = -1;
    auto [it, added] = numbers_.emplace(key, static_cast<int>(summaries_.size()));
    if (added) {
        summaries_.emplace_back();
        keys_.push_back(key);
        programs_.push_back(program.substr(0, 8));
    }
    const int number = it->second;
    std::unique_ptr<fast_summary>& summary = summaries_[static_cast<std::size_t>(number)];
    if (summary) {
        // The reference wrote this summary back when another program came
        // and reads it again now.
        fast_summary& s = *summary;
        ++s.period;
        s.load_key_version = s.key_version;
        s.inserted_this_period.clear();
        std::string title = s.title_list.empty() ? std::string() : s.title_list.front();
        title = title.substr(0, title.find('\0')).substr(0, title_key_size);
        s.title_list.assign(1, title);
        current_ = number;
        return number;
    }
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
    current_ = number;
    return number;
}

void fast_store::fold_block(log_cursor* cursor, const roster_id& student, std::int16_t minutes) {
    fast_summary& s = *summaries_[static_cast<std::size_t>(current_)];
    s.student = student;
    s.student_slot = find_slot(s, student);
    if (s.title_list.empty()) {
        log_tuple title;
        if (log_find_attribute(cursor, TUPLE_PROGRAM_TITLE, &title))
            s.title_list.push_back(std::string(reinterpret_cast<const char*>(title.tuple_data), title.tuple_length));
    }
    activity_input input;
    while (log_next_tuple(cursor, TUPLE_ACTIVITY) != 0) {
        // The walk over the attribute run finds where the next activity
        // starts: the search for it goes on from there.
        std::size_t run_end = 0;
        read_activity_input(cursor, &input, &run_end);
        fold_activity(s, input, student, minutes);
        cursor->position = run_end;
    }
}

summary_contents fast_store::contents_of(int number) {
    fast_summary& s = *summaries_[static_cast<std::size_t>(number)];
    summary_contents c;
    c.titles = s.title_list;
    for (std::uint32_t slot : s.roster_list) c.roster.push_back(s.slots[slot].id);
    for (fast_lesson* l : s.lesson_list) {
        bring_up(s, *l);
        summary_lesson out{l->key, {}};
        for (fast_activity* a : l->activity_list) {
            bring_up(s, *a);
            summary_activity entry{a->key, {}};
            entry.results.reserve(a->result_list.size());
            for (const fast_entry& r : a->result_list) {
                result_entry e = s.results[r.result].fields;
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
