/*
 * Turns the command line, the clock and the bindery into the start-up values of the report
 * program, and its stored date into readable text. form_today_date writes eight digits without
 * separators; today_text cuts the same form apart again and hands the numbers to run_date_text, so
 * today_date must be filled before today_text is called. The teacher's name comes from one bindery
 * request and leaves an empty name when that fails.
 */
#include "logreview/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/bindery.h"
#include "platform/bios_clock.h"
#include "platform/little_endian.h"

namespace logreview {

void parse_command_line(int argc, const char* const* argv, startup_info* info) {
    std::strcpy(info->data_directory, "T:");
    info->grid_marks[0] = 'X';
    info->grid_marks[1] = '/';
    info->grid_marks[2] = '-';
    if (argc > 1) {
        std::snprintf(info->data_directory, sizeof info->data_directory, "%.64s", argv[1]);
    }
    if (argc > 2) {
        // Stops at the end of a short argument, so marks not given keep their defaults: "*" gives
        // '*', '/', '-'.
        for (int i = 0; i < 3 && argv[2][i] != '\0'; ++i) {
            info->grid_marks[i] = argv[2][i];
        }
    }
}

std::string run_date_text(int year, int month, int day) {
    static const char* const months[] = {"January ", "February ", "March ",     "April ",
                                         "May ",     "June ",     "July ",      "August ",
                                         "September ", "October ", "November ", "December "};
    // Each month carries its own trailing blank, as does the fallback, so the day can follow
    // directly.
    std::string text = month >= 1 && month <= 12 ? months[month - 1] : "????? ";
    text += std::to_string(day) + ", ";
    char y[8];
    std::snprintf(y, sizeof y, "%04d", year % 10000);
    return text + y;
}

std::string today_text(const startup_info& info) {
    const auto number = [&info](int from, int length) {
        return std::atoi(std::string(info.today_date + from, static_cast<std::size_t>(length)).c_str());
    };
    return run_date_text(number(0, 4), number(4, 2), number(6, 2));
}

void read_teacher_name(const std::string& login, char* name) {
    // The request and reply buffers of the bindery's Read Property Value.
    std::uint8_t request[platform::bindery_buffer_size] = {};
    std::uint8_t reply[platform::bindery_buffer_size] = {};
    static const char property[] = "IDENTIFICATION";
    std::size_t n = login.size() > 47 ? 47 : login.size();
    std::size_t m = sizeof property - 1;
    // Counts what follows the two length bytes: six fixed bytes and both names. For "ANN" that is
    // 3 + 14 + 6 = 23.
    std::size_t rest = n + m + 6;
    platform::put_le16(request, static_cast<std::uint16_t>(rest));
    request[2] = 0x3D;
    request[3] = 0;  // object type 1 (user), high byte first
    request[4] = 1;
    request[5] = static_cast<std::uint8_t>(n);
    std::memcpy(request + 6, login.data(), n);
    request[6 + n] = 1;  // segment number
    request[7 + n] = static_cast<std::uint8_t>(m);
    std::memcpy(request + 8 + n, property, m);
    reply[0] = 255;

    name[0] = '\0';
    if (platform::bindery_request(request, reply) != 0) {
        return;
    }
    // The value starts after two reply bytes; `name` needs room for property_value_size characters
    // and the NUL.
    std::memcpy(name, reply + 2, platform::property_value_size);
    name[platform::property_value_size] = '\0';
    for (char* p = name; *p != '\0'; ++p) {
        if (*p == '_') {
            *p = ' ';
        }
    }
}

void form_today_date(char* text) {
    platform::dos_date d = platform::get_date();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", d.year % 10000, d.month % 100, d.day % 100);
    std::memcpy(text, buffer, 8);
    text[8] = '\0';
}

}  // namespace logreview
