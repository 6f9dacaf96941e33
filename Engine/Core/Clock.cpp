/*
 * Supplies the local date and time, either from the system or from an override that starts at a
 * set moment and runs on with the engine's real-time counter. Both sources yield local civil time
 * counted in seconds from 1970-01-01 with no zone offset applied, so the value differs from Unix
 * time wherever the zone is not UTC. Conversions in both directions go through a day number, with
 * 1970-01-01 as day 0.
 */
#include "Engine/Core/Clock.h"

#include "Engine/Core/Time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
struct Override {
    bool active = false;
    int64_t startEpoch = 0;
    double startRealtime = 0.0;
};
Override& overrideState() {
    static Override o;
    return o;
}

// Days from the civil date (proleptic Gregorian), after H. Hinnant's algorithm.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before. For 2000-03-01, era is 5 and doe is 0, giving 730485 - 719468 = 11017.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil. Day 0 gives era 4, doe 135080, yoe 369 and doy 306; mp is then 10,
// which maps to January 1, and the year goes from 1969 to 1970.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// The month must be 1 to 12, since it indexes the table; parse() tests it before calling.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) {
        return 29;
    }
    return days[m - 1];
}
} // namespace

int64_t LocalDateTime::toEpochSeconds() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
           minute * 60 + second;
}

LocalDateTime LocalDateTime::fromEpochSeconds(int64_t s) {
    int64_t days = s / 86400;
    int64_t rem = s % 86400;
    // Division truncates toward zero, so times before 1970 need a step back: -1 becomes day -1
    // with 86399 seconds, or 1969-12-31T23:59:59.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    LocalDateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view text) {
    // The length test comes first, which keeps the indexing that follows within the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    // Accepts digits only, so no field can be negative and the time fields need just an upper
    // limit.
    auto num = [&](size_t pos, size_t len, int& out) {
        int v = 0;
        for (size_t i = pos; i < pos + len; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            v = v * 10 + (text[i] - '0');
        }
        out = v;
        return true;
    };
    LocalDateTime t;
    if (!num(0, 4, t.year) || !num(5, 2, t.month) || !num(8, 2, t.day) || !num(11, 2, t.hour) ||
        !num(14, 2, t.minute) || !num(17, 2, t.second)) {
        return std::nullopt;
    }
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

std::string LocalDateTime::toString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

int LocalDateTime::dayOfWeek() const {
    const int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Sunday is 0. Adding 11 keeps the sum positive for days before 1970: day 0 gives 4, and day
    // -1 gives 10 % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

int64_t Clock::nowEpochSeconds() {
    const Override& o = overrideState();
    if (o.active) {
        // Elapsed time is cut to whole seconds: 2.9 seconds after set() the clock has moved by 2.
        return o.startEpoch + static_cast<int64_t>(Time::realtimeSinceStartupAsDouble() - o.startRealtime);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    return t.toEpochSeconds();
}

LocalDateTime Clock::now() { return LocalDateTime::fromEpochSeconds(nowEpochSeconds()); }

void Clock::set(const LocalDateTime& start) {
    Override& o = overrideState();
    o.active = true;
    o.startEpoch = start.toEpochSeconds();
    o.startRealtime = Time::realtimeSinceStartupAsDouble();
}

void Clock::useSystemClock() { overrideState().active = false; }

bool Clock::isOverridden() { return overrideState().active; }

} // namespace engine
