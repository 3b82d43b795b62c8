// A second reading of activity logs, kept apart from formats/ on purpose:
// it checks what the demo generator writes against the layout, so it takes
// the layout's constants from formats/ but none of its decoding. Like the
// summarizer it accepts a tuple of length 0 as empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/log_format.h"

namespace demo_check {

using formats::run_header_size;
using formats::tuple_head_size;

struct tuple_seen {
    std::uint16_t id;
    std::vector<std::uint8_t> data;
};

struct block_seen {
    std::size_t offset;
    int length;
    int start_year, start_month, start_day, start_hour, start_minute;
    int end_year, end_month, end_day, end_hour, end_minute;
    std::string program_name;  // up to the first NUL
    bool name_padding_clean;   // every byte after the first NUL is NUL
    std::vector<tuple_seen> tuples;
};

struct log_seen {
    std::vector<block_seen> blocks;
    std::string fault;  // empty when the log parsed cleanly
};

inline unsigned word_at(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<unsigned>(b[at]) | (static_cast<unsigned>(b[at + 1]) << 8);
}

inline log_seen parse_log(const std::vector<std::uint8_t>& b) {
    log_seen log;
    std::size_t at = 0;
    while (at < b.size()) {
        if (b.size() - at < run_header_size) {
            log.fault = "header cut at " + std::to_string(at);
            return log;
        }
        block_seen k{};
        k.offset = at;
        k.length = static_cast<std::int16_t>(word_at(b, at));
        if (k.length < static_cast<int>(run_header_size) || at + static_cast<std::size_t>(k.length) > b.size()) {
            log.fault = "block length " + std::to_string(k.length) + " at " + std::to_string(at);
            return log;
        }
        k.start_year = static_cast<int>(word_at(b, at + 4));
        k.start_day = b[at + 6];
        k.start_month = b[at + 7];
        k.start_minute = b[at + 8];
        k.start_hour = b[at + 9];
        k.end_year = static_cast<int>(word_at(b, at + 10));
        k.end_day = b[at + 12];
        k.end_month = b[at + 13];
        k.end_minute = b[at + 14];
        k.end_hour = b[at + 15];
        k.name_padding_clean = true;
        bool ended = false;
        for (std::size_t i = 0; i < formats::program_name_size; ++i) {
            char c = static_cast<char>(b[at + 16 + i]);
            if (c == 0) {
                ended = true;
            } else if (ended) {
                k.name_padding_clean = false;
            } else {
                k.program_name += c;
            }
        }
        const std::size_t end = at + static_cast<std::size_t>(k.length);
        std::size_t t = at + run_header_size;
        while (t < end) {
            if (end - t < tuple_head_size) {
                log.fault = "tuple head cut at " + std::to_string(t);
                return log;
            }
            std::uint16_t id = static_cast<std::uint16_t>(word_at(b, t));
            unsigned len = word_at(b, t + 2);
            if (len > formats::max_block_length || t + tuple_head_size + len > end) {
                log.fault = "tuple length " + std::to_string(len) + " at " + std::to_string(t);
                return log;
            }
            const std::size_t data = t + tuple_head_size;
            k.tuples.push_back({id, std::vector<std::uint8_t>(b.begin() + static_cast<long>(data),
                                                             b.begin() + static_cast<long>(data + len))});
            t = data + len;
        }
        log.blocks.push_back(std::move(k));
        at = end;
    }
    return log;
}

}  // namespace demo_check
