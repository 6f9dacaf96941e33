/*
 * Turns a local date into a race and keeps one best score per date. The road is worked out afresh
 * from the YYYYMMDD number each time and never stored, while scores sit in the preference store
 * under a key made from that same number. recordScore is the writing path: it compares with
 * bestOn, writes a better score, prunes through dropOldBests and then saves. Pruning and listing
 * both read the dates back out of the keys.
 */
#include "Source/DailyRun/DailyRun.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/Services.h"

#include <algorithm>
#include <charconv>

namespace velkora::daily_run {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// SplitMix64's finaliser: neighbouring days give unrelated seeds.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Needs the prefix and exactly eight characters after it: "dailyrun.best.20270314" is parsed as
// "2027-03-14T00:00:00".
std::optional<engine::LocalDateTime> dayOfKey(std::string_view key) {
    if (key.substr(0, kBestKeyPrefix.size()) != kBestKeyPrefix) {
        return std::nullopt;
    }
    const std::string_view digits = key.substr(kBestKeyPrefix.size());
    if (digits.size() != 8) {
        return std::nullopt;
    }
    const std::string text = std::string(digits.substr(0, 4)) + "-" + std::string(digits.substr(4, 2)) + "-" +
                             std::string(digits.substr(6, 2)) + "T00:00:00";
    return engine::LocalDateTime::parse(text);
}

// Clears the time of day first, so that indices differ by whole days. Day numbers can't be
// subtracted like this: 20270301 - 20270228 is 73, not 1.
std::int64_t dayIndex(const engine::LocalDateTime& date) {
    engine::LocalDateTime midnight = date;
    midnight.hour = midnight.minute = midnight.second = 0;
    return midnight.toEpochSeconds() / kSecondsPerDay;
}

} // namespace

int dayNumber(const engine::LocalDateTime& date) {
    return date.year * 10000 + date.month * 100 + date.day;
}

DailyRoad roadOf(const engine::LocalDateTime& date) {
    const std::uint64_t day = mix(static_cast<std::uint64_t>(dayNumber(date)));
    DailyRoad road;
    // mix never maps two inputs to one output, so the two seeds of a day always differ. Changing
    // these constants changes the road of existing dates.
    road.buildSeed = mix(day ^ 1);
    road.startSeed = mix(day ^ 2);
    road.gameType = (day & 1) ? GAME_TYPE::TWO_WAYS : GAME_TYPE::ONE_WAY;
    road.world = (day & 2) ? WORLD_TYPE::WORLD_B : WORLD_TYPE::WORLD_A;
    return road;
}

std::string bestKey(const engine::LocalDateTime& date) {
    return std::string(kBestKeyPrefix) + std::to_string(dayNumber(date));
}

std::optional<int> bestOn(const engine::LocalDateTime& date) {
    const std::string key = bestKey(date);
    engine::PreferenceStore& store = engine::Services::preferences();
    // Tells a kept score of 0 from no score at all.
    if (store.kindOf(key) != engine::PreferenceKind::Int) {
        return std::nullopt;
    }
    return store.getInt(key);
}

void dropOldBests(const engine::LocalDateTime& today) {
    engine::PreferenceStore& store = engine::Services::preferences();
    const std::int64_t last = dayIndex(today);
    for (const engine::PreferenceEntry& e : store.entries()) {
        const auto day = dayOfKey(e.key);
        // With today at index 100 and 30 days kept, 71 to 100 stay; 70 and 101 go.
        if (day && (dayIndex(*day) > last || dayIndex(*day) <= last - kKeptDays)) {
            store.deleteKey(e.key);
        }
    }
}

bool recordScore(const engine::LocalDateTime& date, int score) {
    const std::optional<int> best = bestOn(date);
    // An equal score is not a new best.
    const bool better = !best || score > *best;
    if (better) {
        engine::Preferences::setInt(bestKey(date), score);
        engine::Log::info("Daily run " + std::to_string(dayNumber(date)) + ": new best " +
                          std::to_string(score));
    }
    dropOldBests(date);
    engine::Preferences::save();
    return better;
}

std::vector<std::pair<int, int>> keptBests() {
    std::vector<std::pair<int, int>> out;
    engine::PreferenceStore& store = engine::Services::preferences();
    for (const engine::PreferenceEntry& e : store.entries()) {
        if (const auto day = dayOfKey(e.key); day && e.kind == engine::PreferenceKind::Int) {
            out.emplace_back(dayNumber(*day), store.getInt(e.key));
        }
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    return out;
}

} // namespace velkora::daily_run
