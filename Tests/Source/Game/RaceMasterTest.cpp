/*
 * Drives a RaceMaster through simulated time and checks its distance text, hit points, end of
 * race, nitro, hit point bar and blinking. Tests write the race's public fields or raise an event,
 * then advance with frames() or seconds() and read the fields back. Timers and the fields that
 * depend on them are updated by the frames, not by the writes. Time limits are checked a little
 * before and a little after they fall due, because the race moves in whole frames.
 */
#include "Engine/Core/Log.h"
#include "Engine/UI/Slider.h"
#include "Source/DataControl/GameData.h"
#include "Source/Vehicles/TrafficCars/TrafficCar.h"
#include "Tests/Support/RaceFixture.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace velkora;
using velkora::test::RaceFixture;

namespace {

// The number of decimals is chosen from the unrounded distance: 9,999 m is below 10 km and keeps
// two decimals, giving "10.00", while 10,000 m gives "10.0".
TEST(RaceMasterTest, DistanceStrings) {
    const std::pair<int, const char*> cases[] = {{0, "0.00"},     {1234, "1.23"},   {9999, "10.00"},
                                                 {10000, "10.0"}, {99999, "100.0"}, {100000, "100"}};
    for (auto [m, s] : cases) {
        EXPECT_EQ(RaceMaster::formatKilometres(m), s) << m;
    }
    // Rounds the way printf does, at every metre of the three ranges (ties such as 1,005 m
    // included: 1.005 is stored a little below, so it shows "1.00").
    int mismatches = 0;
    for (int m = 0; m < 120000; ++m) {
        const double km = m / 1000.0;
        char expected[32];
        std::snprintf(expected, sizeof expected, km < 10.0 ? "%.2f" : km < 100.0 ? "%.1f" : "%.0f", km);
        // The counter grows for each wrong text, but only the first four are printed, so a broken
        // rule does not flood the output.
        if (RaceMaster::formatKilometres(m) != expected && ++mismatches < 5) {
            ADD_FAILURE() << m << " m shows " << RaceMaster::formatKilometres(m) << ", printf " << expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(RaceMasterTest, TakesTheCarsHitPointsWhenItAnnouncesItself) {
    RaceFixture f(140);
    EXPECT_EQ(f.race->playerCarReference.get(), f.car);
    EXPECT_FLOAT_EQ(f.race->hitpoints, 140.0f);
    EXPECT_FLOAT_EQ(f.race->maxhitpoints, 140.0f);
    EXPECT_EQ(f.race->childrenofcar.size(), 1u);
}

TEST(RaceMasterTest, GoesThroughItsFourStates) {
    RaceFixture f;
    RaceMaster& r = *f.race;
    // Order of the tuple: game on, trackers on, ending soon, dead.
    auto state = [&] { return std::tuple(r.IsGameOn(), r._areTrackersOn, r.gameEndingSoon, r.isDead); };
    EXPECT_EQ(state(), std::tuple(true, true, false, false)) << "running";
    r.isDead = true; // a fatal contact (the traffic car sets it)
    EXPECT_EQ(state(), std::tuple(true, true, false, true)) << "wrecked";
    f.seconds(1.0f);
    // Taken right before the accident is raised, since that is the moment at which the clock has
    // to stop.
    const float elapsedAtCrash = r.elapsedTime;
    engine::LogCapture log;
    TrafficCar::onAccident.raise();
    EXPECT_TRUE(log.contains("<b><color=red>Game over!</color></b>"));
    EXPECT_EQ(state(), std::tuple(true, false, true, true)) << "ending";
    EXPECT_FALSE(f.car->IsControllable());
    // The game stays on for about 4 s after the accident: still on at 3.9 s, off at 4.1 s.
    f.seconds(3.9f);
    EXPECT_TRUE(r.IsGameOn());
    f.seconds(0.2f);
    EXPECT_EQ(state(), std::tuple(false, false, true, true)) << "over";
    EXPECT_FLOAT_EQ(r.elapsedTime, elapsedAtCrash) << "the clock stops at the final accident";
}

TEST(RaceMasterTest, NitroTimeline) {
    RaceFixture f;
    RaceMaster& r = *f.race;
    EXPECT_TRUE(r.nitroAvailable) << "available from the first frame";
    // Fired at t = 0, the way the speed module fires it.
    r.nitroAvailable = false;
    r.nitroCdTimer = GameData::nitroCooldown;
    r.nitroOn = true;
    f.seconds(9.9f);
    EXPECT_TRUE(r.nitroOn);
    f.seconds(0.2f);
    EXPECT_FALSE(r.nitroOn) << "a burn lasts 10 s";
    EXPECT_FALSE(r.nitroAvailable);
    // 10.1 s have passed already, so this step reaches 29.9 s and the next one 30.1 s, on either
    // side of 10 + 20.
    f.seconds(19.8f);
    EXPECT_FALSE(r.nitroAvailable) << "the 20 s cooldown runs after the burn";
    f.seconds(0.2f);
    EXPECT_TRUE(r.nitroAvailable) << "ready again 30 s after firing";
}

TEST(RaceMasterTest, ContinueDuringCooldownMakesNitroAvailableOneFrameLater) {
    RaceFixture f;
    RaceMaster& r = *f.race;
    r.nitroAvailable = false;
    r.nitroCdTimer = 12.0f;
    r.nitroCdTimer = 0.0f; // what a continue does
    // Writing the timer does not touch nitroAvailable; the race turns it on when a frame finds the
    // timer run out.
    f.frames(1);
    EXPECT_TRUE(r.nitroAvailable);
}

TEST(RaceMasterTest, HitPointBarFollowsDamageAndHides) {
    RaceFixture f;
    RaceMaster& r = *f.race;
    engine::Slider* bar = nullptr;
    {
        engine::Runtime::BuildScope scope(f.runtime);
        bar = f.runtime.createObject("HpBar")->addComponent<engine::Slider>();
    }
    r.hpbar = bar;
    r.hitpoints = 60.0f;
    f.frames(1);
    EXPECT_TRUE(bar->sceneObject().activeSelf());
    EXPECT_GT(r.hptween, 60.0f) << "the bar moves towards the damage";
    int frames = 1;
    // The cap of 100 frames ends the loop if the bar never reaches 60; the checks below then fail
    // and the test does not hang.
    while (r.hptween > 60.0f && frames < 100) {
        f.frames(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(r.hptween, 60.0f);
    // At 200 points a second the gap of 40 would close in 0.2 s, or 10 frames of 0.02 s. The limit
    // of 40 frames leaves room for the bar to slow down.
    EXPECT_LT(frames, 40) << "(40 + 10) x 4 points a second at first";
    EXPECT_NEAR(bar->value(), 0.6f, 1e-5f);
    f.seconds(1.44f);
    EXPECT_TRUE(bar->sceneObject().activeSelf());
    // 1.44 s plus 0.08 s makes 1.52 s, just past the limit.
    f.seconds(0.08f);
    EXPECT_FALSE(bar->sceneObject().activeSelf()) << "hidden 1.5 s after the bar caught up";
    r.hitpoints = 0.0f;
    f.frames(1);
    EXPECT_FALSE(bar->sceneObject().activeSelf()) << "never shown at 0 hit points";
}

TEST(RaceMasterTest, InvulnerabilityBlinksTheCar) {
    RaceFixture f;
    RaceMaster& r = *f.race;
    r.invultimer = GameData::videoInvulernerabilityTime;
    int toggles = 0;
    bool last = true;
    // 200 frames of 0.02 s last 4 s, past the 3.5 s of invulnerability, so the end state is
    // covered too. Each period switches twice, so 3.5 s gives about 35 toggles, and 30 leaves some
    // slack.
    for (int i = 0; i < 200; ++i) {
        f.frames(1, 0.02f);
        const bool visible = r.childrenofcar[0]->activeSelf();
        toggles += visible != last;
        last = visible;
    }
    EXPECT_GE(toggles, 30) << "a 0.2 s period over 3.5 s";
    EXPECT_TRUE(r.childrenofcar[0]->activeSelf()) << "all shown again at the end";
    EXPECT_FALSE(r.invulToggle);
}

} // namespace
