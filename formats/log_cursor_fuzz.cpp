// Fuzz target: every reading operation of the activity log over any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "formats/log_cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace formats;
    log_cursor c;
    log_start(&c, data, size, size % 7 == 3 ? 23 : 0, "FUZZ____.__@");
    int blocks = 0;
    while (log_next_block(&c) == 1 && ++blocks < 100000) {
        // A whole block's activities, counted on the check's walk, are the
        // ones that reading its tuples finds.
        int counted = -1;
        const bool whole = !log_check_block(c, &counted).has_value();
        if (log_count_activities(&c) != counted && whole) std::abort();
        log_tuple t;
        if (log_find_attribute(&c, TUPLE_PROGRAM_TITLE, &t) && t.tuple_length > 0)
            (void)*(t.tuple_data + t.tuple_length - 1);
        while (log_next_tuple(&c, TUPLE_ACTIVITY) != 0) {
            const activity_record r = decode_activity(c.tuple_data, c.tuple_length);
            (void)r;
            // The one-pass walk of the attribute run finds, in a whole block,
            // the names a search for each finds.
            log_activity_run run;
            log_walk_activity_run(c, c.position, &run);
            if (run.end < c.position) std::abort();
            const std::pair<std::uint16_t, const log_tuple*> names[] = {{TUPLE_UNIT_NAME, &run.unit_name},
                                                                        {TUPLE_LESSON_NAME, &run.lesson_name},
                                                                        {TUPLE_ACTIVITY_NAME, &run.activity_name}};
            for (const auto& [id, name] : names) {
                if (name->tuple_data != nullptr && name->tuple_length > 0) (void)*(name->tuple_data + name->tuple_length - 1);
                if (whole && log_find_attribute(&c, id, &t) != (name->tuple_data != nullptr)) std::abort();
                if (whole && name->tuple_data != nullptr && t.tuple_data != name->tuple_data) std::abort();
            }
            for (std::uint16_t id : {TUPLE_UNIT_NAME, TUPLE_LESSON_NAME, TUPLE_ITEM_SCORE})
                if (log_find_attribute(&c, id, &t) && t.tuple_length > 0) (void)*(t.tuple_data + t.tuple_length - 1);
            log_find_attribute(&c, TUPLE_ACTIVITY_NAME, nullptr);
        }
    }
    return 0;
}
