#include "logreview/report_build.h"

#include <algorithm>
#include <cstdio>

#include "formats/log_cursor.h"
#include "logreview/startup.h"

namespace logreview {

namespace {

constexpr std::size_t title_size = 37;
constexpr std::size_t comment_size = 131;
constexpr std::size_t piece_size = 39;
constexpr const char unidentified_title[] = "Unidentified Program";

// A text of the log as a report shows it: up to its first NUL and at most
// `limit` characters; control characters become blanks, so that a line of
// the report stays one line on the screen, in the report file and on paper.
std::string log_text(const formats::log_tuple& t, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < t.tuple_length && text.size() < limit; ++i) {
        const auto c = static_cast<unsigned char>(t.tuple_data[i]);
        if (c == 0) break;
        text += c < 32 ? ' ' : static_cast<char>(c);
    }
    return text;
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The tuples of one run block, walked through the log layout's cursor over
// the block's bytes alone, so that no tuple reaches beyond its block.
struct tuple_walk {
    formats::log_cursor cursor;

    tuple_walk(const std::uint8_t* block, std::int16_t block_length) {
        formats::log_start(&cursor, block, static_cast<std::size_t>(block_length), 0, "");
        formats::log_next_block(&cursor);
    }
    // The next tuple (any id, id 0 included); false at the end of the block
    // or at a tuple that the block does not hold whole.
    bool next(formats::log_tuple* t) {
        // At the block's end the cursor leaves its tuple fields as they were.
        cursor.tuple_data = nullptr;
        formats::log_next_tuple(&cursor, 0);
        if (cursor.tuple_data == nullptr) return false;
        *t = {cursor.tuple_id, cursor.tuple_length, cursor.tuple_data};
        return true;
    }
    std::size_t point() const { return cursor.position; }
    void back_to(std::size_t point) { cursor.position = point; }
    bool tuples_remain() {
        const std::size_t at = point();
        formats::log_tuple t;
        const bool more = next(&t);
        back_to(at);
        return more;
    }
};

// The walk to the next comment of an activity: it stops at a comment, before
// the next activity, at a tuple of length 0, or at the end of the block.
struct comment_walk {
    std::string comment;
    bool at_activity = false;
    bool at_empty_tuple = false;
};

comment_walk walk_to_comment(tuple_walk& walk) {
    comment_walk w;
    for (;;) {
        const std::size_t at = walk.point();
        formats::log_tuple t;
        if (!walk.next(&t)) return w;
        if (t.tuple_length == 0) {
            w.at_empty_tuple = true;
            return w;
        }
        if (t.tuple_id == formats::TUPLE_ACTIVITY) {
            walk.back_to(at);
            w.at_activity = true;
            return w;
        }
        if (t.tuple_id == formats::TUPLE_COMMENT) {
            w.comment = log_text(t, comment_size);
            return w;
        }
    }
}

struct run_lines {
    parent_report& report;
    std::string date_line;

    bool add(std::string line) { return add_report_line(report, std::move(line)); }
    bool add_date() { return add(date_line); }
    // The title and date lines end at the comment column; a first comment
    // goes on after them.
    void append(const std::string& piece) { report.lines.back() += piece; }

    bool add_comment(std::string text, bool first_group) {
        if (text.back() != '.') text += ". ";
        const std::string indent(comment_column, ' ');
        if (text.size() < piece_size + 1) {
            if (first_group) {
                append(text);
                return true;
            }
            return add(indent + text);
        }
        bool first = true;
        for (std::size_t position = 0; position + 1 < text.size();) {
            std::string piece;
            if (text.size() - 1 <= position + piece_size) {
                piece = text.substr(position);
            } else {
                piece = text.substr(position, piece_size);
                const std::size_t blank = piece.rfind(' ');
                if (blank != std::string::npos) piece.resize(blank + 1);
            }
            position += std::min(piece.size(), piece_size);
            if (first && first_group) {
                append(piece);
            } else if (!add(indent + piece)) {
                return false;
            }
            first = false;
        }
        return true;
    }
};

std::string date_line_of(const formats::run_header& h) {
    std::string line = "  " + padded(run_date_text(h.start_year, h.start_month, h.start_day), 20);
    line += task_time_text(h.start_hour, h.start_minute, h.end_hour, h.end_minute);
    return line + std::string(10, ' ');
}

}  // namespace

std::string task_time_text(int start_hour, int start_minute, int end_hour, int end_minute) {
    // The difference of the two times in minutes, round the day: for times
    // in range this is the hour difference with a borrow of 60 minutes for
    // a negative minute count, the hours taken modulo 24. Bytes out of range
    // in a damaged header count as they stand (a minute byte of 75 is an
    // hour and 15 minutes, an hour byte of 30 is 30 hours), so that the
    // text is always HH:MM with minutes 00 to 59.
    constexpr int day = 24 * 60;
    int minutes = ((end_hour - start_hour) * 60 + (end_minute - start_minute)) % day;
    if (minutes < 0) minutes += day;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60, minutes % 60);
    return text;
}

build_outcome build_run(const std::uint8_t* block, const formats::run_header& header,
                        parent_report& report) {
    constexpr build_outcome file_trouble = build_outcome::report_file;
    tuple_walk walk(block, header.block_length);
    run_lines out{report, date_line_of(header)};

    // The title: the first program title of the preamble.
    std::string title = unidentified_title;
    for (;;) {
        const std::size_t at = walk.point();
        formats::log_tuple t;
        if (!walk.next(&t)) break;
        if (t.tuple_length == 0) break;
        if (t.tuple_id == formats::TUPLE_ACTIVITY) {
            walk.back_to(at);
            break;
        }
        if (t.tuple_id == formats::TUPLE_PROGRAM_TITLE) {
            title = log_text(t, title_size);
            break;
        }
    }
    if (!out.add(padded(title, comment_column))) return file_trouble;

    if (!walk.tuples_remain()) {
        if (!out.add_date() || !out.add("  ")) return file_trouble;
        return build_outcome::built;
    }
    bool first_group = true;
    while (walk.tuples_remain()) {
        // To just past the next activity.
        formats::log_tuple t;
        while (walk.next(&t)) {
            if (t.tuple_length == 0) return build_outcome::damaged;
            if (t.tuple_id == formats::TUPLE_ACTIVITY) break;
        }
        if (!walk.tuples_remain()) {
            // Only the run's first activity carries the date line.
            if (first_group && !out.add_date()) return file_trouble;
        } else {
            comment_walk w;
            do {
                w = walk_to_comment(walk);
                if (!w.comment.empty() && !out.add_comment(w.comment, first_group)) return file_trouble;
                if (first_group) {
                    if (!out.add_date()) return file_trouble;
                    if (!w.at_activity && !w.at_empty_tuple && walk.tuples_remain()) {
                        w = walk_to_comment(walk);
                        if (!w.comment.empty() && !out.add_comment(w.comment, true)) return file_trouble;
                    }
                    first_group = false;
                }
            } while (!w.at_activity && !w.at_empty_tuple && walk.tuples_remain());
        }
        if (!out.add("  ")) return file_trouble;
    }
    return build_outcome::built;
}

build_outcome build_report(log_reader& reader, const period_filter& in_period, parent_report& report) {
    report.lines.clear();
    report.in_memory = true;
    if (open_log(reader) != 0) return build_outcome::log_not_opened;
    build_outcome outcome = build_outcome::built;
    while (outcome == build_outcome::built && reader.remaining > 0) {
        if (read_chunk(reader) != 0 || trim_chunk(reader) != 0) {
            outcome = build_outcome::log_not_read;
            break;
        }
        if (reader.chunk_length == 0) break;  // the file ended early
        for (;;) {
            formats::run_header header{};
            const std::uint8_t* block = nullptr;
            const block_step step = next_block(reader, &header, &block);
            if (step == block_step::chunk_end) break;
            if (step != block_step::block) {
                outcome = build_outcome::damaged;
                break;
            }
            if (!in_period(dates_of(header))) continue;
            outcome = build_run(block, header, report);
            if (outcome != build_outcome::built) break;
        }
    }
    close_log(reader);
    if (!finish_report(report) && outcome != build_outcome::log_not_read) outcome = build_outcome::report_file;
    return outcome;
}

}  // namespace logreview
