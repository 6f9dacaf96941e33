#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local calendar date-time (no time zone attached).
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // Seconds since 1970-01-01T00:00:00 of this calendar time.
    int64_t toEpochSeconds() const;
    static LocalDateTime fromEpochSeconds(int64_t seconds);
    // "YYYY-MM-DDTHH:MM:SS"; nullopt for anything else or an impossible date.
    static std::optional<LocalDateTime> parse(std::string_view text);
    std::string toString() const;
    int dayOfWeek() const; // 0 = Sunday
    bool operator==(const LocalDateTime&) const = default;
};

// The local clock service. By default it follows the system's local time; `--now` (or a test)
// sets a start date-time, after which it advances with the engine's real time.
class Clock {
public:
    static LocalDateTime now();
    static int64_t nowEpochSeconds();
    // The clock reads `start` at the moment of the call and runs on from there.
    static void set(const LocalDateTime& start);
    static void useSystemClock();
    static bool isOverridden();
};

} // namespace engine
