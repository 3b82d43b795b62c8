// Day arithmetic on the proleptic Gregorian calendar, for spreading runs over
// school days.
#pragma once

namespace demo {

struct civil_date {
    int year;
    int month;
    int day;
};

// Days since 1970-01-01.
constexpr long days_from_civil(civil_date d) {
    // Years are counted from March, so that a leap day falls at the very end of its year.
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    // Rounds down for negative years too: y = -1 gives -400 / 400 = -1, which keeps yoe within
    // 0..399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // With March as month 0, 20 May gives (153 * 2 + 2) / 5 + 19 = 80.
    const long doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of days_from_civil, undoing its steps in reverse order.
constexpr civil_date civil_from_days(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// 0 = Sunday ... 6 = Saturday.
constexpr int weekday(long days) { return static_cast<int>(((days % 7) + 11) % 7); }

}  // namespace demo
