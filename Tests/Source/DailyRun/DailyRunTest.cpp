/*
 * Checks the daily race from three sides: the road and seeds a date gives, the best score kept per
 * day in the preference store, and the menu panel that shows both. Scores go in through
 * recordScore and come back through bestOn and keptBests, all keyed by the day and not the time.
 * The panel test pins the engine clock, which is shared state, so it hands the clock back at its
 * end.
 */
#include "Source/DailyRun/DailyRun.h"
#include "Source/DailyRun/DailyRunMaster.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Text.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <set>

namespace velkora {
namespace {

// The parse result is dereferenced unchecked, so the text must be a complete, valid date and time.
engine::LocalDateTime at(const char* text) {
    return *engine::LocalDateTime::parse(text);
}

TEST(DailyRunTest, TheRoadComesFromTheDateAlone) {
    const daily_run::DailyRoad morning = daily_run::roadOf(at("2027-03-14T00:00:00"));
    const daily_run::DailyRoad night = daily_run::roadOf(at("2027-03-14T23:59:59"));
    EXPECT_EQ(morning.buildSeed, night.buildSeed);
    EXPECT_EQ(morning.startSeed, night.startSeed);
    EXPECT_EQ(morning.gameType, night.gameType);
    EXPECT_EQ(morning.world, night.world);
    // One date feeds both seeds, yet they must not be the same number.
    EXPECT_NE(morning.buildSeed, morning.startSeed);
    // The day number is the date's digits read as one integer: 2027 * 10000 + 3 * 100 + 14 =
    // 20270314.
    EXPECT_EQ(daily_run::dayNumber(at("2027-03-14T23:59:59")), 20270314);

    // Over two months every day is another race, and every kind of road comes up.
    std::set<std::uint64_t> seeds;
    std::set<std::pair<int, int>> roads;
    // Sixty steps of 86400 seconds run from 20 February to 20 April; starting at noon keeps each
    // step well away from a date change at midnight.
    engine::LocalDateTime day = at("2027-02-20T12:00:00");
    for (int i = 0; i < 60; ++i) {
        const daily_run::DailyRoad road = daily_run::roadOf(day);
        seeds.insert(road.startSeed);
        roads.insert({static_cast<int>(road.gameType), static_cast<int>(road.world)});
        day = engine::LocalDateTime::fromEpochSeconds(day.toEpochSeconds() + 86400);
    }
    EXPECT_EQ(seeds.size(), 60u);
    // Two game types times two worlds make the four pairs.
    EXPECT_EQ(roads.size(), 4u);
}

TEST(DailyRunTest, EachDayKeepsItsBestForThirtyDays) {
    test::ScopedServices services;
    engine::PreferenceStore& prefs = engine::Services::preferences();
    const engine::LocalDateTime today = at("2027-03-14T18:00:00");
    prefs.setInt("dailyrun.best.20270213", 900); // 29 days before: kept
    prefs.setInt("dailyrun.best.20270212", 800); // 30 days before: dropped
    prefs.setInt("dailyrun.best.20270315", 700); // tomorrow (a clock set back): dropped
    prefs.setString("dailyrun.best.notes", "mine"); // names no day: left alone
    prefs.setInt("highscoreoneway", 5000);

    EXPECT_FALSE(daily_run::bestOn(today));
    EXPECT_TRUE(daily_run::recordScore(today, 1200));
    EXPECT_FALSE(daily_run::recordScore(at("2027-03-14T20:00:00"), 1100)) << "not better than the day's best";
    EXPECT_TRUE(daily_run::recordScore(today, 1300));
    EXPECT_EQ(daily_run::bestOn(today), 1300);
    // The newest day comes first, and neither 12 February nor 15 March appears in the list.
    EXPECT_EQ(daily_run::keptBests(), (std::vector<std::pair<int, int>>{{20270314, 1300}, {20270213, 900}}));
    EXPECT_EQ(prefs.getString("dailyrun.best.notes"), "mine");
    EXPECT_EQ(prefs.getInt("highscoreoneway"), 5000);

    services.relaunch(); // saved with the store
    EXPECT_EQ(daily_run::bestOn(today), 1300);
    // A best of another kind (a hand-edited store) counts as none, and the next race replaces it.
    engine::Services::preferences().setString("dailyrun.best.20270314", "lots");
    EXPECT_FALSE(daily_run::bestOn(today));
    EXPECT_TRUE(daily_run::recordScore(today, 10));
    EXPECT_EQ(daily_run::bestOn(today), 10);
}

TEST(DailyRunTest, TheMenuChoiceShowsTheDaysRoadAndBest) {
    test::ScopedServices services;
    engine::Runtime runtime;
    engine::Localization::load(engine::Services::contentFolder() / "Localization", "en");
    // Set before the panel's first frame, so the panel and the expected text below work from the
    // same day.
    engine::Clock::set(at("2027-03-14T10:00:00"));
    engine::SceneObject* o = runtime.createObject("Daily");
    auto* panel = o->addComponent<DailyRunPanel>();
    panel->roadText = runtime.createObject("Road", &o->transform())->addComponent<engine::Text>();
    panel->bestText = runtime.createObject("Best", &o->transform())->addComponent<engine::Text>();
    runtime.frame(0.02f);
    const daily_run::DailyRoad road = daily_run::roadOf(engine::Clock::now());
    const std::string expected =
        engine::Localization::get(road.gameType == GAME_TYPE::TWO_WAYS ? "MAINMENU/TWO_WAYS" : "MAINMENU/ONE_WAY") +
        ", " + engine::Localization::get(road.world == WORLD_TYPE::WORLD_B ? "MAINMENU/WORLD_B" : "MAINMENU/WORLD_A");
    EXPECT_EQ(panel->roadText->text(), expected);
    EXPECT_EQ(panel->bestText->text(), "-");
    daily_run::recordScore(engine::Clock::now(), 4321);
    // The panel need not show a new best at once, but after this many frames it must have read it
    // again.
    for (int i = 0; i < DailyRunPanel::kRefreshFrames; ++i) {
        runtime.frame(0.02f);
    }
    EXPECT_EQ(panel->bestText->text(), "4321");
    engine::Clock::useSystemClock();
}

} // namespace
} // namespace velkora
