// Small pieces of the lesson reports' input for their tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "logreview/summary_reader.h"

namespace logreview::testing {

// A roster entry: the name padded to 25, "(", the id padded to 10, ")".
inline std::string entry(const std::string& name, const std::string& id) {
    std::string e = name;
    e.resize(25, ' ');
    std::string i = id;
    i.resize(10, ' ');
    return e + "(" + i + ")";
}

// An activity entry as read from a lesson; a null name is not given.
inline activity_entry act(std::uint16_t number, const char* name, std::vector<formats::result_entry> results) {
    activity_entry a{};
    a.activity_number = number;
    if (name == nullptr) {
        a.activity_name.fill(255);
    } else {
        std::copy(name, name + std::min<std::size_t>(std::strlen(name), name_field_size), a.activity_name.begin());
    }
    a.results = std::move(results);
    return a;
}

}  // namespace logreview::testing
