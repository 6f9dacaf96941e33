#pragma once

#include "Engine/Core/Clock.h"
#include "Source/DataControl/GameDataContainer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkora {

// The daily run: one race a day that every player meets alike. Its seed, game type and location
// come from the local date alone; the best score of each of the last kKeptDays days is kept in
// the preference store, one int key a day ("dailyrun.best.20270314").
namespace daily_run {

inline constexpr int kKeptDays = 30;
inline constexpr std::string_view kBestKeyPrefix = "dailyrun.best.";

// The race of a day: two seeds of the one random source (for the race scene as it is built, and
// again as it starts, so that whatever ran in between changes nothing), its game type and location.
struct DailyRoad {
    std::uint64_t buildSeed = 0;
    std::uint64_t startSeed = 0;
    GAME_TYPE gameType = GAME_TYPE::ONE_WAY;
    WORLD_TYPE world = WORLD_TYPE::WORLD_A;
};

// The local calendar day of a date-time: YYYYMMDD (20270314).
int dayNumber(const engine::LocalDateTime& date);
DailyRoad roadOf(const engine::LocalDateTime& date);

// The preference key of a day's best score.
std::string bestKey(const engine::LocalDateTime& date);
// The day's best score, if one was kept.
std::optional<int> bestOn(const engine::LocalDateTime& date);
// Keeps `score` as the day's best when it beats the kept one (or none is kept), drops the days
// older than kKeptDays before `date`, and saves the store. True when it is the new best.
bool recordScore(const engine::LocalDateTime& date, int score);
// Drops the kept bests of days before the last kKeptDays up to `today` (and of days after it: a
// clock set back leaves nothing behind). Keys of the prefix that name no date are left alone.
void dropOldBests(const engine::LocalDateTime& today);
// The kept bests, newest day first: (YYYYMMDD, score).
std::vector<std::pair<int, int>> keptBests();

} // namespace daily_run

} // namespace velkora
