// Completing a log's partial identification against a summary: the four
// passes over the lessons and the two over a lesson's activities. Log
// records often give a number without a name or a name without a number;
// these passes make runs written either way meet in the same entries.
//
// The lists are vectors of pointers kept in ascending byte order of `key`;
// an element whose key changes is repositioned (taken out and inserted again
// after every element whose key is not greater).
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/summary_file.h"

namespace summarizer {

template <class T>
void insert_by_key(std::vector<T*>& list, T* element) {
    auto at = std::upper_bound(list.begin(), list.end(), element, [](const T* a, const T* b) {
        return formats::compare_keys(a->key, b->key) < 0;
    });
    list.insert(at, element);
}

// Index of the element's new place.
template <class T>
std::size_t reposition(std::vector<T*>& list, T* element) {
    list.erase(std::find(list.begin(), list.end(), element));
    auto at = std::upper_bound(list.begin(), list.end(), element, [](const T* a, const T* b) {
        return formats::compare_keys(a->key, b->key) < 0;
    });
    return static_cast<std::size_t>(list.insert(at, element) - list.begin());
}

// The first element whose key equals `key`, or null.
template <class T, class Key>
T* find_by_key(const std::vector<T*>& list, const Key& key) {
    auto at = std::lower_bound(list.begin(), list.end(), key, [](const T* a, const Key& k) {
        return formats::compare_keys(a->key, k) < 0;
    });
    return at != list.end() && (*at)->key == key ? *at : nullptr;
}

namespace key_fields {
using formats::key_lesson_id;
using formats::key_lesson_name;
using formats::key_unit_id;
using formats::key_unit_name;
constexpr std::size_t id_size = 2;
constexpr std::size_t name_size = 68;
}  // namespace key_fields

template <std::size_t N>
bool same_field(const std::array<std::uint8_t, N>& a, const std::array<std::uint8_t, N>& b,
                std::size_t offset, std::size_t width) {
    return std::memcmp(a.data() + offset, b.data() + offset, width) == 0;
}

template <std::size_t N>
bool field_given(const std::array<std::uint8_t, N>& key, std::size_t offset, std::size_t width) {
    // Identifier words are given unless 0xFFFF, names unless their first byte is 0xFF.
    return width == 2 ? !(key[offset] == 0xFF && key[offset + 1] == 0xFF) : key[offset] != 0xFF;
}

template <std::size_t N>
void copy_field(std::array<std::uint8_t, N>& to, const std::array<std::uint8_t, N>& from,
                std::size_t offset, std::size_t width) {
    std::memcpy(to.data() + offset, from.data() + offset, width);
}

// The four lesson passes over a snapshot of the list. Returns whether a
// lesson of the list was changed.
template <class Lesson>
bool complete_lesson(std::vector<Lesson*>& lessons, formats::lesson_key& current) {
    using namespace key_fields;
    const std::vector<Lesson*> snapshot = lessons;
    bool changed = false;
    // One pass: lessons matching on `match` fields; `field` is completed
    // one way or the other.
    auto pass = [&](std::size_t field, std::size_t field_width, bool (*matches)(const formats::lesson_key&,
                                                                             const formats::lesson_key&),
                    bool set_then_take) {
        for (Lesson* lesson : snapshot) {
            if (!matches(lesson->key, current)) continue;
            const bool mine = field_given(current, field, field_width);
            const bool theirs = field_given(lesson->key, field, field_width);
            if (set_then_take) {
                if (mine && !theirs) {
                    copy_field(lesson->key, current, field, field_width);
                    reposition(lessons, lesson);
                    changed = true;
                } else if (!mine) {
                    copy_field(current, lesson->key, field, field_width);
                }
            } else {
                if (!mine) {
                    copy_field(current, lesson->key, field, field_width);
                } else if (!theirs) {
                    copy_field(lesson->key, current, field, field_width);
                    reposition(lessons, lesson);
                    changed = true;
                }
            }
        }
    };
    if (field_given(current, key_unit_name, name_size))
        pass(key_unit_id, id_size,
             [](const formats::lesson_key& l, const formats::lesson_key& c) {
                 return same_field(l, c, key_unit_name, name_size);
             },
             true);
    if (field_given(current, key_lesson_name, name_size))
        pass(key_lesson_id, id_size,
             [](const formats::lesson_key& l, const formats::lesson_key& c) {
                 return same_field(l, c, key_unit_id, id_size) && same_field(l, c, key_unit_name, name_size) &&
                        same_field(l, c, key_lesson_name, name_size);
             },
             true);
    if (field_given(current, key_unit_id, id_size))
        pass(key_unit_name, name_size,
             [](const formats::lesson_key& l, const formats::lesson_key& c) {
                 return same_field(l, c, key_unit_id, id_size);
             },
             false);
    if (field_given(current, key_lesson_id, id_size))
        pass(key_lesson_name, name_size,
             [](const formats::lesson_key& l, const formats::lesson_key& c) {
                 return same_field(l, c, key_unit_id, id_size) && same_field(l, c, key_unit_name, name_size) &&
                        same_field(l, c, key_lesson_id, id_size);
             },
             false);
    return changed;
}

// Passes A and B over a lesson's activity list, walking the list itself:
// after a repositioned entry the walk goes on from the entry's new place.
template <class Activity>
bool complete_activity(std::vector<Activity*>& activities, formats::activity_key& current) {
    using formats::key_activity_code;
    using formats::key_activity_name;
    constexpr std::size_t name_size = key_fields::name_size;
    bool changed = false;
    auto code_given = [](const formats::activity_key& k) { return k[key_activity_code] != 0xFF; };
    auto name_is_given = [](const formats::activity_key& k) { return k[key_activity_name] != 0xFF; };
    if (code_given(current)) {
        for (std::size_t i = 0; i < activities.size(); ++i) {
            Activity* a = activities[i];
            if (a->key[key_activity_code] != current[key_activity_code]) continue;
            if (!name_is_given(current) && name_is_given(a->key))
                copy_field(current, a->key, key_activity_name, name_size);
            if (name_is_given(current) && !name_is_given(a->key)) {
                copy_field(a->key, current, key_activity_name, name_size);
                i = reposition(activities, a);
                changed = true;
            }
        }
    }
    if (name_is_given(current)) {
        for (std::size_t i = 0; i < activities.size(); ++i) {
            Activity* a = activities[i];
            if (!same_field(a->key, current, key_activity_name, name_size)) continue;
            if (code_given(current) && !code_given(a->key)) {
                a->key[key_activity_code] = current[key_activity_code];
                i = reposition(activities, a);
                changed = true;
            }
            if (code_given(a->key) && !code_given(current)) current[key_activity_code] = a->key[key_activity_code];
        }
    }
    return changed;
}

}  // namespace summarizer
