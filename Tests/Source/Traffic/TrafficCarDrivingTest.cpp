#include "Content/Templates/Traffic/TrafficTemplates.h"
#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Physics.h"
#include "Source/DataControl/Constants.h"
#include "Source/Vehicles/Knockback.h"
#include "Tests/Source/Traffic/TrafficFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace velkora;
using velkora::test::TrafficFixture;

namespace {

constexpr float kCruise = TrafficCar::kCruiseRawSpeed;
// The time step of one fixture frame: 50 frames make a second, and a rate per second times this
// value is the change in one frame.
constexpr float kDt = 0.02f;

// A static box on the traffic layer: something the sensing rays see.
engine::SceneObject* addBlocker(TrafficFixture& f, const glm::vec3& position,
                                int layer = Constants::LAYER_TRAFFIC_NUM, bool trigger = false) {
    engine::SceneObject* o = f.runtime.createObject("Blocker");
    o->setLayer(layer);
    o->transform().setPosition(position);
    auto* box = o->addComponent<engine::BoxCollider>();
    // Raising the centre by half the height stands the box on its position, so y runs from 0 to
    // 1.5 above it. From the centre it reaches 0.9 to the sides and 2.5 to the front and back.
    box->setCenter({0.0f, 0.75f, 0.0f});
    box->setSize({1.8f, 1.5f, 5.0f});
    box->setIsTrigger(trigger);
    return o;
}

// An empty reference counts as not shown. activeSelf reads the object's own flag and leaves its
// parents out.
bool shown(const engine::WeakRef<engine::SceneObject>& o) {
    return o && o->activeSelf();
}

TEST(TrafficCarDrivingTest, FirstStartSetsUpTheCar) {
    TrafficFixture f;
    // Capturing has to begin before addCar, whose one frame runs the car's start; messages from
    // that start would otherwise be missed.
    engine::LogCapture log;
    TrafficCar* c = f.addCar({5.0f, 0.0f, 60.0f}, 3);
    EXPECT_FALSE(log.contains("is null")) << "the template carries every part";
    EXPECT_NE(c->getComponent<Knockback>(), nullptr);
    EXPECT_GE(c->determinedChangeLaneTime, GameData::changeLaneSecMin);
    EXPECT_LE(c->determinedChangeLaneTime, GameData::changeLaneSecMax);
    // A brake flare under every brake light point, a signal flare under each turn light.
    for (engine::Transform* point : c->carBrakeLights->transform().children()) {
        // ASSERT rather than EXPECT, because getChild(0) on the next line needs a child to exist.
        ASSERT_EQ(point->childCount(), 1);
        EXPECT_EQ(point->getChild(0)->sceneObject().name(), "EffectBrakeFlare");
    }
    for (auto* light : {c->carLeftTurnLight.get(), c->carRightTurnLight.get()}) {
        ASSERT_EQ(light->transform().childCount(), 1);
        EXPECT_EQ(light->transform().getChild(0)->localPosition(), glm::vec3(0.0f, 0.0f, -0.1f));
    }
    EXPECT_FALSE(shown(c->carLeftTurnLight));
    EXPECT_FALSE(shown(c->carRightTurnLight));
    EXPECT_TRUE(shown(c->overtakeModule));

    // A car object without its parts reports them and drives on.
    log.clear();
    // Built by hand instead of from a template, so the light references are unset when the next
    // frame runs its start.
    engine::SceneObject* bare = f.runtime.createObject("Bare");
    bare->addComponent<TrafficCar>();
    f.frames(1);
    EXPECT_TRUE(log.contains("Car lights array is null"));
    EXPECT_TRUE(log.contains("Car turn lights are null"));
}

TEST(TrafficCarDrivingTest, PlacementGivesCruiseSpeedOrientationAndSpeedShare) {
    TrafficFixture f;
    TrafficCar* c = f.addCar({5.0f, 0.0f, 60.0f}, 3, false, 0.0f, "TrafficVan"); // a van: no random speed
    struct Case {
        bool oncoming;
        float playerRaw;
        float speed; // expected current speed
        float forwardZ;
    };
    // The share is a fifth of the player's raw speed: 40 * 0.2 = 8 above cruise.
    const Case cases[] = {
        {false, 40.0f, kCruise + 8.0f, 1.0f}, // share of the player's speed on top of the cruise speed
        {false, 0.0f, kCruise, 1.0f},
        {true, 40.0f, kCruise, -1.0f}, // oncoming: turned round, no share
    };
    for (const Case& k : cases) {
        f.setPlayerSpeed(k.playerRaw);
        c->_isDrivingBack = k.oncoming;
        // Knockback velocity and start delay get stale values first, so the checks below show that
        // ResetTrafficCar clears the one and refills the other.
        c->getComponent<Knockback>()->velocity = {1.0f, 2.0f, 3.0f};
        c->changeLaneStartDelayTimer = -1.0f;
        c->ResetTrafficCar();
        EXPECT_NEAR(c->CurrentRawDrivingSpeed(), k.speed, 1e-4f) << k.oncoming << " " << k.playerRaw;
        EXPECT_NEAR(c->_initialRealDrivingSpeed, kCruise, 1e-5f) << "the cruise speed keeps no share";
        EXPECT_NEAR(c->transform().forward().z, k.forwardZ, 1e-5f);
        EXPECT_EQ(c->getComponent<Knockback>()->velocity, glm::vec3(0.0f));
        EXPECT_FLOAT_EQ(c->changeLaneStartDelayTimer, GameData::changeLaneStartDelay);
    }

    c->isDrivingSpeedRandom = true;
    // Driving oncoming keeps the player's share out, since the last case left the player at 40.
    // The random factor alone then sets the speed, between 0.8 and 1.4 times cruise.
    c->_isDrivingBack = true;
    std::set<float> speeds;
    for (int i = 0; i < 50; ++i) {
        c->ResetTrafficCar();
        EXPECT_GE(c->CurrentRawDrivingSpeed(), kCruise * 0.8f - 1e-4f);
        EXPECT_LE(c->CurrentRawDrivingSpeed(), kCruise * 1.4f + 1e-4f);
        speeds.insert(c->CurrentRawDrivingSpeed());
    }
    // More than ten different values in 50 draws rule out a constant speed or a handful of fixed
    // ones.
    EXPECT_GT(speeds.size(), 10u);
}

TEST(TrafficCarDrivingTest, SpeedControlFollowsTheObstacleFlags) {
    struct Case {
        const char* name;
        bool front, behind, brakingBefore;
        float speedAboveCruise;
        bool braking;
        float change; // per 0.02 s frame
    };
    // One frame of braking changes the speed by -30 * 0.02 = -0.6, one frame of accelerating by 5
    // * 0.02 = 0.1.
    const float brake = -30.0f * kDt, accel = 5.0f * kDt;
    // With something in front, a car behind makes a difference at cruise speed, where it turns
    // braking into accelerating, but not 3 above it. With something behind and a clear front, a
    // car above cruise keeps whatever braking state it had, which is why the rows carry
    // brakingBefore.
    const Case cases[] = {
        {"obstacle ahead brakes", true, false, false, 0.0f, true, brake},
        {"something close behind holds the cruise speed", true, true, false, 0.0f, false, accel},
        {"above cruise the car behind does not stop the braking", true, true, false, 3.0f, true, brake},
        {"clear road accelerates up to cruise", false, false, true, -2.0f, false, accel},
        {"above cruise the speed stays", false, false, false, 3.0f, false, 0.0f},
        {"behind only keeps braking on", false, true, true, 3.0f, true, brake},
        {"behind only keeps braking off", false, true, false, 3.0f, false, 0.0f},
    };
    TrafficFixture f;
    TrafficCar* c = f.addCar({5.0f, 0.0f, 60.0f}, 3, false, kCruise);
    for (const Case& k : cases) {
        c->_isObstacleInFront = k.front;
        c->_isObstacleBehind = k.behind;
        c->_isBraking = k.brakingBefore;
        c->setCurrentRawDrivingSpeed(kCruise + k.speedAboveCruise);
        f.frames(1);
        EXPECT_EQ(c->_isBraking, k.braking) << k.name;
        EXPECT_NEAR(c->CurrentRawDrivingSpeed(), kCruise + k.speedAboveCruise + k.change, 1e-4f) << k.name;
        EXPECT_EQ(shown(c->carBrakeLights), k.braking) << k.name << ": brake lights follow the braking";
    }

    // Braking stops at 0: the last step may end a little below, then nothing more.
    c->setCurrentRawDrivingSpeed(0.3f);
    // The flags are set again before each frame because a sensing pass replaces them with what the
    // rays find. The first frame takes the speed from 0.3 to 0.3 - 0.6 = -0.3; the other two leave
    // it there, as braking needs a speed above 0.
    for (int i = 0; i < 3; ++i) {
        c->_isObstacleInFront = true;
        c->_isObstacleBehind = false;
        f.frames(1);
    }
    EXPECT_NEAR(c->CurrentRawDrivingSpeed(), 0.3f + brake, 1e-5f);
}

TEST(TrafficCarDrivingTest, CarsMoveRelativeToTheRoad) {
    struct Case {
        bool oncoming, sameSpeedBack;
        float zPerSecond; // road 10, own speed 8
    };
    // Same direction: 8 - 10 = -2. Oncoming: the road's 10 plus half the own speed, -(10 + 4) =
    // -14. With useSameSpeedForBackDrive the own speed counts in full: -(10 + 8) = -18.
    const Case cases[] = {{false, false, -2.0f}, {true, false, -14.0f}, {true, true, -18.0f}};
    for (const Case& k : cases) {
        TrafficFixture f;
        f.setPlayerSpeed(10.0f);
        TrafficCar* c = f.addCar({5.0f, 0.0f, 80.0f}, 3, k.oncoming, 8.0f);
        c->useSameSpeedForBackDrive = k.sameSpeedBack;
        c->_initialRealDrivingSpeed = 1.0f; // above cruise: the speed stays where it is
        const float z0 = c->transform().position().z;
        // 50 frames are one second, so the distance covered can be compared directly with the
        // speed per second.
        f.frames(50);
        EXPECT_NEAR(c->transform().position().z - z0, k.zPerSecond, 1e-3f) << k.oncoming << k.sameSpeedBack;
        // _movingPosValue is a rate per second with the opposite sign: a positive value moves the
        // car towards -z.
        EXPECT_FLOAT_EQ(c->_movingPosValue, -k.zPerSecond);
    }
}

TEST(TrafficCarDrivingTest, NothingMovesOrCountsWhileTheRaceIsNotOn) {
    TrafficFixture f;
    TrafficCar* c = f.addCar({5.0f, 0.0f, 80.0f}, 3, false, kCruise);
    // A pending lane change and a running unhurtTimer give the car something to do, so unchanged
    // values show that the race state holds them and not that nothing was due.
    c->desiredLaneID = 2;
    c->unhurtTimer = 0.3f;
    const glm::vec3 p0 = c->transform().position();
    const float laneTimer = c->changeLaneTimer, startDelay = c->changeLaneStartDelayTimer;
    f.race->setIsGameOn(false);
    // 3 s is longer than the 2 s start delay, so with the race on the lane change would have left
    // its waiting phase.
    f.seconds(3.0f);
    EXPECT_EQ(c->transform().position(), p0);
    EXPECT_EQ(c->changeLaneTimer, laneTimer);
    EXPECT_EQ(c->changeLaneStartDelayTimer, startDelay);
    EXPECT_FLOAT_EQ(c->unhurtTimer, 0.3f);
    EXPECT_FALSE(shown(c->carLeftTurnLight));
}

TEST(TrafficCarDrivingTest, SensingSeesTheFourSidesOnTheCollisionLayers) {
    struct Case {
        const char* name;
        bool oncoming;
        glm::vec3 blockerOffset;
        int layer;
        bool front, behind, left, right;
    };
    const int traffic = Constants::LAYER_TRAFFIC_NUM;
    // Offsets are measured between centres, so the near faces are closer. A box 10 ahead starts
    // 7.5 away and is seen, one 17 ahead starts 14.5 away and is not, and a box 3.5 to the side
    // starts 2.6 away.
    const Case cases[] = {
        {"nothing around: the car's own colliders are not reported",
         false,
         {0, 0, 500},
         traffic,
         false,
         false,
         false,
         false},
        {"ahead", false, {0, 0, 10}, traffic, true, false, false, false},
        {"behind", false, {0, 0, -10}, traffic, false, true, false, false},
        {"left lane", false, {-3.5f, 0, 0}, traffic, false, false, true, false},
        {"right lane", false, {3.5f, 0, 0}, traffic, false, false, false, true},
        {"beyond the front rays", false, {0, 0, 17.0f}, traffic, false, false, false, false},
        {"the player's layer counts",
         false,
         {0, 0, 10},
         Constants::LAYER_PLAYER_NUM,
         true,
         false,
         false,
         false},
        {"other layers do not", false, {0, 0, 10}, 0, false, false, false, false},
        {"oncoming: ahead is -z", true, {0, 0, -10}, traffic, true, false, false, false},
        {"oncoming: behind is +z", true, {0, 0, 10}, traffic, false, true, false, false},
        {"oncoming: left stays world left", true, {-3.5f, 0, 0}, traffic, false, false, true, false},
    };
    for (const Case& k : cases) {
        TrafficFixture f;
        f.setPlayerSpeed(0.0f);
        const glm::vec3 at{1.75f, 0.0f, 60.0f};
        TrafficCar* c = f.addCar(at, 2, k.oncoming, 0.0f);
        // With a cruise speed of -1 the current 0 counts as above cruise, where a clear road does
        // not accelerate the car. The road stands at 0 as well, so the blocker keeps its offset.
        c->_initialRealDrivingSpeed = -1.0f; // stands still
        addBlocker(f, at + k.blockerOffset, k.layer);
        // Sensing does not run in every frame; three frames leave room for a pass with the new box
        // in place.
        f.frames(3);
        EXPECT_EQ(c->_isObstacleInFront, k.front) << k.name;
        EXPECT_EQ(c->_isObstacleBehind, k.behind) << k.name;
        EXPECT_EQ(c->_isObstacleLeft, k.left) << k.name;
        EXPECT_EQ(c->_isObstacleRight, k.right) << k.name;
    }
}

// The four flags against the eight ray casts themselves, over crowds of boxes placed at random
// round a moving car: touching the ends of the rays, beside them, overlapping the car, turned,
// on other layers. Sensing leaves out rays that cannot hit; these must never be ones that would.
TEST(TrafficCarDrivingTest, SensingFlagsAreWhatTheEightRaysReport) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto between = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    const auto cast = [](const glm::vec3& origin, const glm::vec3& direction, float length) {
        return engine::Physics::raycast(origin, direction, length, Constants::COLLISION_LAYER_MASK)
            .has_value();
    };
    int checked = 0;
    int seen[4] = {0, 0, 0, 0};
    for (int layout = 0; layout < 60; ++layout) {
        TrafficFixture f;
        const bool oncoming = layout % 4 == 3;
        // The road moves under the car, so its box in the physics world trails it by up to a step.
        f.setPlayerSpeed(between(0.0f, 80.0f));
        const glm::vec3 at{1.75f, 0.0f, 60.0f};
        TrafficCar* c = f.addCar(at, 2, oncoming, between(0.0f, 30.0f));
        // Now and then more boxes than a sense sorts out itself, so it casts its rays instead.
        const bool dense = layout % 10 == 9;
        const int blockers = dense ? 150 : 1 + layout % 6;
        for (int i = 0; i < blockers; ++i) {
            const int layer = unit(rng) < 0.8f ? Constants::LAYER_TRAFFIC_NUM
                                               : (unit(rng) < 0.5f ? Constants::LAYER_PLAYER_NUM : 0);
            engine::SceneObject* o = f.runtime.createObject("Blocker");
            o->setLayer(layer);
            o->transform().setPosition(at + glm::vec3(dense ? between(-1.0f, 1.0f) : between(-7.0f, 7.0f),
                                                      between(-1.5f, 1.0f), between(-20.0f, 20.0f)));
            if (unit(rng) < 0.4f) {
                o->transform().setEulerAngles(
                    {0.0f, between(0.0f, 360.0f), unit(rng) < 0.3f ? between(-20.0f, 20.0f) : 0.0f});
            }
            auto* box = o->addComponent<engine::BoxCollider>();
            box->setCenter({0.0f, 0.75f, 0.0f});
            box->setSize({between(0.2f, 3.0f), between(0.2f, 2.0f), between(0.2f, 6.0f)});
        }
        for (int frame = 0; frame < 12; ++frame) {
            f.frames(1);
            if (c->_counter != c->_counterMax) {
                continue; // no sensing this frame
            }
            const glm::vec3 o = c->_rayOrigin;
            const glm::vec3 along{0.0f, 0.0f, GameData::carLength};
            const glm::vec3 across{GameData::carThickness, 0.0f, 0.0f};
            const float sideways = GameData::leftRightRaysDistance;
            const float lengthwise = GameData::frontBackRaysDistance;
            const glm::vec3 front{0.0f, 0.0f, oncoming ? -1.0f : 1.0f};
            const bool left = cast(o + along, {-1, 0, 0}, sideways) || cast(o - along, {-1, 0, 0}, sideways);
            const bool right = cast(o + along, {1, 0, 0}, sideways) || cast(o - along, {1, 0, 0}, sideways);
            const bool ahead = cast(o + across, front, lengthwise) || cast(o - across, front, lengthwise);
            const bool behind = cast(o + across, -front, lengthwise) || cast(o - across, -front, lengthwise);
            ASSERT_EQ(c->_isObstacleLeft, left) << "layout " << layout << " frame " << frame;
            ASSERT_EQ(c->_isObstacleRight, right) << "layout " << layout << " frame " << frame;
            ASSERT_EQ(c->_isObstacleInFront, ahead) << "layout " << layout << " frame " << frame;
            ASSERT_EQ(c->_isObstacleBehind, behind) << "layout " << layout << " frame " << frame;
            ++checked;
            seen[0] += left;
            seen[1] += right;
            seen[2] += ahead;
            seen[3] += behind;
        }
    }
    EXPECT_GT(checked, 300);
    for (int side = 0; side < 4; ++side) {
        EXPECT_GT(seen[side], 10) << "the layouts block every side now and then: " << side;
    }
}

TEST(TrafficCarDrivingTest, TriggersAreNotObstacles) {
    TrafficFixture f;
    f.setPlayerSpeed(0.0f);
    TrafficCar* c = f.addCar({1.75f, 0.0f, 60.0f}, 2, false, 0.0f);
    c->_initialRealDrivingSpeed = -1.0f;
    // The box stands 10 ahead on the traffic layer, where a solid one does set the front flag, so
    // being a trigger is the one thing that can make the difference.
    addBlocker(f, {1.75f, 0.0f, 70.0f}, Constants::LAYER_TRAFFIC_NUM, true);
    f.frames(3);
    EXPECT_FALSE(c->_isObstacleInFront);
}

TEST(TrafficCarDrivingTest, AStoppedCarMovesLikeTheRoadAndAcceleratesWhenItsFrontClears) {
    TrafficFixture f;
    f.setPlayerSpeed(10.0f);
    f.car->transform().setPosition({0.0f, 0.0f, -200.0f}); // out of the way
    TrafficCar* c = f.addCar({1.75f, 0.0f, 40.0f}, 2, false, kCruise);
    // The near face starts 9.5 ahead. The car brakes to a stop, then drifts back with the road at
    // 10 a second until the box leaves the reach of its front rays and it can accelerate again.
    addBlocker(f, {1.75f, 0.0f, 52.0f});
    bool stoodStill = false;
    for (int i = 0; i < 150; ++i) {
        const float z = c->transform().position().z;
        const bool still = c->CurrentRawDrivingSpeed() <= 0.0f;
        f.frames(1);
        // The speed from before the frame and the braking state after it are both needed, so that
        // the frame in which the car starts to accelerate again is left out.
        if (still && c->_isBraking) {
            stoodStill = true;
            // The last braking step may end a little below 0.
            EXPECT_NEAR(c->transform().position().z - z, -10.0f * kDt, 30.0f * kDt * kDt)
                << "moves at the road speed";
        }
        // Accelerating adds whole steps of 0.1, so the last step may pass the cruise speed by up
        // to that much.
        EXPECT_LE(c->CurrentRawDrivingSpeed(), kCruise + 5.0f * kDt + 1e-4f);
    }
    EXPECT_TRUE(stoodStill);
    EXPECT_FALSE(c->_isObstacleInFront);
    EXPECT_NEAR(c->CurrentRawDrivingSpeed(), kCruise, 5.0f * kDt + 1e-4f) << "back at its cruise speed";
}

TEST(TrafficCarDrivingTest, APlayerCloseBehindKeepsTheCarFromBrakingBelowCruise) {
    auto lowestSpeed = [](bool playerBehind) {
        TrafficFixture f;
        f.setPlayerSpeed(10.0f);
        // Moving the player 100 back takes it out of the rear rays' reach; otherwise it stays
        // where the fixture put it, close behind the car.
        if (!playerBehind) {
            f.car->transform().setPosition({0.0f, 0.0f, -100.0f});
        }
        TrafficCar* c = f.addCar({0.0f, 0.0f, 8.0f}, 1, false, kCruise);
        addBlocker(f, {0.0f, 0.0f, 18.0f});
        float lowest = c->CurrentRawDrivingSpeed();
        for (int i = 0; i < 100; ++i) {
            f.frames(1);
            lowest = std::min(lowest, c->CurrentRawDrivingSpeed());
        }
        return lowest;
    };
    // One braking step below cruise is the limit. From cruise the car gains 0.1, is then above
    // cruise and brakes by 0.6 to 0.5 below it, and from there climbs by 0.1 a frame because the
    // player behind cancels the braking.
    EXPECT_GE(lowestSpeed(true), kCruise - 30.0f * kDt - 1e-4f);
    EXPECT_LE(lowestSpeed(false), 0.0f) << "without the player behind it the car brakes to a stop";
}

TEST(TrafficCarDrivingTest, LaneChangeWaitsBlinksMovesAndSnaps) {
    TrafficFixture f;
    // The road runs at the car's own speed, so the car keeps its z and the change along x can be
    // watched alone.
    f.setPlayerSpeed(kCruise);
    TrafficCar* c = f.addCar({1.75f, 0.0f, 60.0f}, 2, false, kCruise);
    c->desiredLaneID = 1; // to the left
    // A blink phase of 0.3 s is 15 frames, so 95 frames hold six phases and 5 frames over. The two
    // counts can therefore differ by about one phase, 15, and the limit of 16 leaves a frame for
    // rounding.
    int litFrames = 0, darkFrames = 0;
    for (int i = 0; i < 95; ++i) { // 1.9 s of the 2 s start delay
        f.frames(1);
        EXPECT_FLOAT_EQ(c->transform().position().x, 1.75f);
        EXPECT_FALSE(shown(c->carRightTurnLight));
        (shown(c->carLeftTurnLight) ? litFrames : darkFrames)++;
    }
    // Lit 0.3 s, dark 0.3 s.
    EXPECT_NEAR(litFrames, darkFrames, 16);
    EXPECT_GT(litFrames, 30);
    // This brings the time to 2.4 s, of which about 0.4 s is movement: roughly 0.32 units to the
    // left.
    f.seconds(0.5f);
    EXPECT_LT(c->transform().position().x, 1.75f);
    EXPECT_GT(c->transform().position().x, 1.75f - 0.8f * 0.5f) << "0.8 units a second";
    EXPECT_EQ(c->currentLaneID, 2) << "still on the way";
    // The lanes are 3.5 apart, which takes 3.5 / 0.8 = 4.375 s. With the 0.4 s already moved, 4.2
    // s more makes 4.6 s, enough to arrive.
    f.seconds(4.2f);
    EXPECT_FLOAT_EQ(c->transform().position().x, -1.75f) << "snapped to the lane";
    EXPECT_EQ(c->currentLaneID, 1);
    // One more frame with the car already in its desired lane, after which the indicator has to be
    // dark and the start delay full again for the next change.
    f.frames(1);
    EXPECT_FALSE(shown(c->carLeftTurnLight));
    EXPECT_FLOAT_EQ(c->changeLaneStartDelayTimer, GameData::changeLaneStartDelay);
}

TEST(TrafficCarDrivingTest, ABlockedSideHoldsTheCarAndItKeepsBlinking) {
    TrafficFixture f;
    f.setPlayerSpeed(kCruise);
    TrafficCar* c = f.addCar({1.75f, 0.0f, 60.0f}, 2, false, kCruise);
    c->_initialRealDrivingSpeed = 0.0f; // keeps its speed, so it stays beside the blocker
    engine::SceneObject* blocker = addBlocker(f, {-1.75f, 0.0f, 60.0f});
    c->desiredLaneID = 1;
    const float laneTimer = c->changeLaneTimer;
    bool blinked = false;
    // 200 frames are 4 s, twice the start delay, so it is the box and not the delay that still
    // holds the car.
    for (int i = 0; i < 200; ++i) {
        f.frames(1);
        blinked = blinked || shown(c->carLeftTurnLight);
    }
    EXPECT_TRUE(c->_isObstacleLeft);
    EXPECT_FLOAT_EQ(c->transform().position().x, 1.75f);
    EXPECT_TRUE(blinked);
    EXPECT_FLOAT_EQ(c->changeLaneTimer, laneTimer) << "the lane timer waits for the desired lane";
    f.runtime.destroy(blocker);
    // One second is shorter than the start delay, so moving within it shows that the delay ran out
    // while the car was held and does not begin again once the side clears.
    f.seconds(1.0f);
    EXPECT_LT(c->transform().position().x, 1.75f);
}

TEST(TrafficCarDrivingTest, OncomingIndicatorsStayDark) {
    TrafficFixture f(GAME_TYPE::TWO_WAYS);
    f.setPlayerSpeed(0.0f);
    TrafficCar* c = f.addCar({-5.0f, 0.0f, 60.0f}, 0, true, 0.0f);
    c->_initialRealDrivingSpeed = -1.0f;
    c->desiredLaneID = 1;
    // 6 s cover the 2 s delay and about 4 s of movement, so the indicators are checked in both
    // phases.
    for (int i = 0; i < 300; ++i) {
        f.frames(1);
        EXPECT_FALSE(shown(c->carLeftTurnLight) || shown(c->carRightTurnLight));
    }
    EXPECT_GT(c->transform().position().x, -5.0f) << "it changes lanes all the same";
}

TEST(TrafficCarDrivingTest, LaneDecisionsKeepToTheLanePairsOfTheGameType) {
    struct Case {
        GAME_TYPE type;
        bool oncoming;
        int lane;
        int chosen;
    };
    const Case cases[] = {
        {GAME_TYPE::TWO_WAYS, true, 0, 1},
        {GAME_TYPE::TWO_WAYS, true, 1, 0},
        {GAME_TYPE::TWO_WAYS, false, 2, 3},
        {GAME_TYPE::TWO_WAYS, false, 3, 2},
    };
    for (const Case& k : cases) {
        TrafficFixture f(k.type);
        f.setPlayerSpeed(0.0f);
        TrafficCar* c = f.addCar({TrafficCar::kLaneX[k.lane], 0.0f, 60.0f}, k.lane, k.oncoming, 0.0f);
        c->_initialRealDrivingSpeed = -1.0f;
        // Up to 100 forced decisions, ending as soon as one picks another lane. The check after
        // the loop then requires that lane to be the other one of the pair: 0 and 1 for oncoming
        // cars, 2 and 3 for the player's direction.
        for (int i = 0; i < 100 && c->desiredLaneID == k.lane; ++i) {
            // An interval of 0 with the timer above it makes a decision due in the next frame. The
            // timer starts at 0.01 so that reading 0 afterwards proves a reset.
            c->determinedChangeLaneTime = 0.0f;
            c->changeLaneTimer = 0.01f;
            f.frames(1);
            EXPECT_FLOAT_EQ(c->changeLaneTimer, 0.0f);
            EXPECT_GE(c->determinedChangeLaneTime, 6.0f) << "a new interval is drawn at every decision";
        }
        EXPECT_EQ(c->desiredLaneID, k.chosen) << k.lane << " " << k.oncoming;
    }
}

TEST(TrafficCarDrivingTest, OneWayDecisionsDrawAnyLaneAndNoneWhileChanging) {
    TrafficFixture f;
    f.setPlayerSpeed(0.0f);
    TrafficCar* c = f.addCar({1.75f, 0.0f, 60.0f}, 2, false, 0.0f);
    c->_initialRealDrivingSpeed = -1.0f;
    std::set<int> drawn;
    for (int i = 0; i < 400; ++i) {
        c->determinedChangeLaneTime = 0.0f;
        c->changeLaneTimer = 0.01f;
        f.frames(1);
        if (c->desiredLaneID != 2) {
            drawn.insert(c->desiredLaneID);
            // Without this the car would count as changing lanes, and no further decision would be
            // made.
            c->desiredLaneID = 2; // back in its lane for the next decision
        }
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 3})) << "one, two or three lanes away";
    EXPECT_FLOAT_EQ(c->transform().position().x, 1.75f) << "no decision moved the car";

    // While a change is under way no new lane is chosen and the lane timer stands.
    addBlocker(f, {-1.75f, 0.0f, 60.0f});
    c->desiredLaneID = 1;
    c->changeLaneTimer = 0.0f;
    // With an interval of 0 a running timer would bring on a decision at once, so a timer left
    // running would show up in the checks below.
    c->determinedChangeLaneTime = 0.0f;
    for (int i = 0; i < 200; ++i) {
        f.frames(1);
        EXPECT_EQ(c->desiredLaneID, 1);
        EXPECT_FLOAT_EQ(c->changeLaneTimer, 0.0f);
    }
}

} // namespace
