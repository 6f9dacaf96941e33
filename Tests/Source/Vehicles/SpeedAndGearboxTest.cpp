/*
 * Checks the speed and gearbox modules one update at a time, without running engine frames. The
 * modules do not call each other here: raw speed, gear and the gear-change flag all sit on the
 * car, so a test writes the state it needs there, calls updateModule by hand and reads the result
 * back from the car. Ratios and car data have to be in place before the modules are built and
 * initialized, because the shift table and upgrade factors are already fixed when the first update
 * runs.
 */
#include "Source/Vehicles/Modules/GearboxModule.h"
#include "Source/Vehicles/Modules/SpeedModule.h"
#include "Tests/Support/RaceFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace velkora;
using velkora::test::RaceFixture;

namespace {

constexpr float kDt = 0.02f;

// The fixture's test car with a speed module and a gearbox built on it, and a fixed frame time
// for calling the modules by hand. Top raw speed 50, cruise 60 shown, all levels 50.
struct Modules {
    // Declared first so that it is destroyed last: both modules are built on the car that this
    // fixture owns.
    RaceFixture f;
    std::unique_ptr<SpeedModule> speed;
    std::unique_ptr<GearboxModule> gearbox;

    // Levels, top speed and ratios are written before the modules exist. Writing them after
    // initializeModule would leave the factors and the shift table at the fixture's earlier
    // values.
    explicit Modules(std::vector<float> ratios = {1.0f, 0.8f, 0.6f, 0.45f, 0.3f}, uint16_t top = 50) {
        f.gameData.gearsRatios = std::move(ratios);
        f.car->carSpecs = CarSpecifications{50, 50, 50, true};
        f.car->carData.speedLimitVal = top;
        f.car->carData.cruisespeed = 60;
        speed = std::make_unique<SpeedModule>(*f.car, Controls{});
        gearbox = std::make_unique<GearboxModule>(*f.car, Controls{});
        speed->initializeModule();
        gearbox->initializeModule();
        f.runtime.time().deltaTime = kDt;
    }
};

TEST(SpeedModuleTest, StartValues) {
    Modules m;
    // Shown speed is raw speed x 2.2, so 15 shown is 15 / 2.2 = 6.818 raw.
    EXPECT_FLOAT_EQ(m.f.car->RawDrivingSpeed(), 6.8181815f) << "every race starts at 15 shown";
    EXPECT_FLOAT_EQ(m.f.car->RealDrivingSpeed(), 15.0f);
    EXPECT_EQ(m.f.car->MaximalRawCarSpeed(), 50);
    // Level 50 of 100 lands in the middle of the range: 10 + (20 - 10) x 0.5 = 15.
    EXPECT_FLOAT_EQ(m.speed->speedUpgradeContrVal, 15.0f) << "speed level 50 of the default range 10..20";
    EXPECT_FLOAT_EQ(m.speed->brakingUpgradeContrVal, 1.0f)
        << "braking level 50 of the default range 0.5..1.5";
}

// One update at dt 0.02 from a raw speed, with the defaults: acceleration factor 15, braking 1,
// drop 0.1 per second, ratios 1, 0.8, 0.6 ...; cruise threshold 60 / 2.2 + 0.2 = 27.4727.
TEST(SpeedModuleTest, OneUpdate) {
    // v0 and expected are raw speeds. rawGear counts from 0 and picks the ratio, so 2 means the
    // third one, 0.6.
    struct Case {
        const char* what;
        float v0;
        float drive;
        uint8_t rawGear;
        bool nitroOn;
        bool changingGear;
        float expected;
        bool braking;
        bool gas;
    };
    const float minV = SpeedModule::kMinRawSpeed;
    // A gain is 15 x ratio x drive x dt, so ratio 0.6 gives 0.18. A full brake takes 0.02 and
    // coasting 0.002. Coasting applies whenever no gas is given, also while braking and after the
    // minimum limit, which is why the speed may end just under the minimum. At 54 the excess of 4
    // loses 4 x 5 x 0.02 = 0.4, then 0.002 for coasting.
    const Case cases[] = {
        {"cruise: no input below the cruise speed is full throttle", 20.0f, 0.0f, 0, false, false, 20.3f,
         false, true},
        {"cruise holds up to raw 27.47", 27.47f, 0.0f, 0, false, false, 27.77f, false, true},
        {"above the cruise threshold the car coasts", 27.48f, 0.0f, 0, false, false, 27.478f, false, false},
        {"coasting loses 0.1 per second", 40.0f, 0.0f, 0, false, false, 39.998f, false, false},
        {"the current gear's ratio scales the gain", 30.0f, 1.0f, 2, false, false, 30.18f, false, true},
        {"a full brake at minimum speed: limit, then one coasting step", minV, -1.0f, 0, false, false,
         minV - 0.002f, true, false},
        {"half a brake", 20.0f, -0.5f, 0, false, false, 20.0f - 0.01f - 0.002f, true, false},
        {"above top speed the excess decays at 5 per second", 54.0f, 0.0f, 4, false, false, 53.598f, false,
         false},
        {"nitro adds 16 per second", 30.0f, 1.0f, 4, true, false, 30.0f + 0.09f + 0.32f, false, true},
        {"nitro stops at top speed + 5", 54.9f, 1.0f, 4, true, false, 55.0f, false, true},
        {"a gear change freezes the gain", 20.0f, 1.0f, 0, false, true, 20.0f, false, true},
        {"a gear change freezes the brake too", 20.0f, -1.0f, 0, false, true, 19.998f, true, false},
    };
    for (const Case& c : cases) {
        // A fresh rig per row keeps the speed, gear and flags of one case out of the next.
        Modules m;
        m.f.race->nitroOn = c.nitroOn;
        m.f.race->nitroAvailable = false;
        m.f.car->setCurrentRawGear(c.rawGear);
        m.f.car->setIsChangingGear(c.changingGear);
        // Has to follow the construction of the rig, which leaves the raw speed at its start value
        // of 6.818.
        m.f.car->setRawDrivingSpeed(c.v0);
        m.speed->updateModule(Controls(c.drive, 0.0f, false));
        EXPECT_NEAR(m.f.car->RawDrivingSpeed(), c.expected, 1e-4f) << c.what;
        EXPECT_EQ(m.f.car->IsBraking(), c.braking) << c.what;
        EXPECT_EQ(m.f.car->IsGivingGas(), c.gas) << c.what;
    }
}

TEST(GearboxModuleTest, ShiftTableEndsAtTheShownTopSpeed) {
    struct Case {
        std::vector<float> ratios;
        uint16_t top;
        std::vector<float> ends;
    };
    // The expected ends grow with the sum 1 + 2 + ... + n. Five gears share 15 parts of 110 shown,
    // so they end at 1, 3, 6, 10 and 15 parts: 7.33, 22, 44, 73.33 and 110. Two gears under a top
    // of 30 raw (66 shown) end at 22 and 66.
    const Case cases[] = {
        {{1.0f, 0.8f, 0.6f, 0.45f, 0.3f}, 50, {7.3333f, 22.0f, 44.0f, 73.3333f, 110.0f}},
        {{1.0f}, 50, {110.0f}},
        {{1.0f, 0.5f}, 30, {22.0f, 66.0f}},
    };
    for (const Case& c : cases) {
        Modules m(c.ratios, c.top);
        // Stops the test on a size mismatch, before the loop indexes the table by the expected
        // count.
        ASSERT_EQ(m.gearbox->ChangeGearRealSpeedValues().size(), c.ends.size());
        for (size_t i = 0; i < c.ends.size(); ++i) {
            EXPECT_NEAR(m.gearbox->ChangeGearRealSpeedValues()[i], c.ends[i], 1e-3f)
                << c.ratios.size() << " gears, " << i;
        }
        // Compares addresses, not contents: a copy with equal ratios would fail here.
        EXPECT_EQ(m.f.car->GearRatios(), &m.f.gameData.gearsRatios) << "the game data's array, shared";
    }
}

TEST(GearboxModuleTest, GearFollowsTheShownSpeedOfThePreviousFrame) {
    Modules m; // gears end at 7.33, 22, 44, 73.33, 110
    struct Step {
        uint16_t shown;
        uint8_t realGear;
        uint8_t rawGear;
        const char* what;
    };
    // One gearbox goes through all steps, so each row starts in the gear the row before left. The
    // real gear is 0 until the first shift and raw gear + 1 afterwards. A single update may skip
    // gears: 60 to 10 goes from gear 4 straight to 2, and 5 to 100 from 2 to 5.
    const Step steps[] = {
        {5, 0, 0, "gear 1 at the start"},
        {15, 2, 1, "first up-shift past the end of gear 1"},
        {22, 2, 1, "exactly on a band edge keeps the gear"},
        {23, 3, 2, "up"},
        {60, 4, 3, "up"},
        {10, 2, 1, "down"},
        {5, 2, 1, "below the end of gear 1 the car stays in gear 2"},
        {100, 5, 4, "up"},
        {118, 5, 4, "above the top speed (nitro) keeps the gear"},
    };
    for (const Step& s : steps) {
        // Written by hand because the gearbox reads the shown speed from the dashboard and not the
        // car's raw speed.
        m.f.car->carDashboard.actualRealSpeed = s.shown;
        m.gearbox->updateModule(Controls{});
        EXPECT_EQ(m.f.car->CurrentRealGear(), s.realGear) << s.shown << ": " << s.what;
        EXPECT_EQ(m.f.car->CurrentRawGear(), s.rawGear) << s.shown << ": " << s.what;
    }
}

// The capture has to exist before the rig, since the error is logged while the gearbox is being
// set up. The last band still ends at 110, so the bands are spread over the 22 gears kept and not
// over the 25 given.
TEST(GearboxModuleTest, TooManyRatiosAreCutAtTwentyTwo) {
    engine::LogCapture log;
    Modules m(std::vector<float>(25, 0.5f), 50);
    EXPECT_EQ(m.gearbox->ChangeGearRealSpeedValues().size(), GearboxModule::kMaxGears);
    EXPECT_NEAR(m.gearbox->ChangeGearRealSpeedValues().back(), 110.0f, 1e-3f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "only the first 22 are used"));
}

} // namespace
